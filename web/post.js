// SPDX-License-Identifier: GPL-3.0-or-later
// Appended to the compiled player (emcc --post-js): hands the page's glue
// the file systems it mounts the saves with.
Module['IDBFS'] = IDBFS;
