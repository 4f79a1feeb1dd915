// SPDX-License-Identifier: GPL-3.0-or-later
// advrun's usage lines and its full --help text: every option in one place, so
// an option added later is described here and nowhere else in the program.
#pragma once

namespace adv {

// Printed to stderr by Usage after any command-line error, which then makes main return 2, and to
// stdout ahead of kAdvrunHelp for --help or -h. Each of the four forms is one of main's modes, in
// the order main checks them: play in the SDL window, headless replay, print the world key, print
// help or version. In main, --world-key is acted on before --replay, so a line giving both only
// prints the key.
inline constexpr const char* kAdvrunUsage =
    "usage: advrun [--window] [--record FILE] [--saves DIR] [--classic] [--speak]\n"
    "              [--log FILE] [GAMEDIR]\n"
    "       advrun --replay SCRIPT [--transcript FILE] [--screenshots DIR] [--saves DIR]\n"
    "              [--classic] [GAMEDIR]\n"
    "       advrun --world-key [GAMEDIR]\n"
    "       advrun --help | --version\n";

// Starts with an empty line because it is always printed straight after kAdvrunUsage. The
// save-folder rule it gives is the one ChooseSaves applies: --saves first, then the game folder,
// and the per-user folder for an installed world or one that cannot be written. A replay run also
// gets the original controls without --classic whenever its script lacks `classic off`. Its exit
// statuses 0, 3 and 2 are the ReplayResult status that main returns unchanged. An interrupted game
// is the only case that writes autosave.sav. A window that cannot be opened also exits with 1.
inline constexpr const char* kAdvrunHelp =
    "\n"
    "Plays the adventure world in GAMEDIR (default: the current folder): the game\n"
    "files room.res, object.res, creature.res, text.res and the .ybl pictures.\n"
    "A world source (world.toml) is compiled with advtool build before playing.\n"
    "\n"
    "Playing:\n"
    "  --window            start in a window instead of full screen. Alt+Enter or\n"
    "                      F11 toggles full screen; F12 saves a screenshot\n"
    "                      (advrun-0001.png, ...) into the current folder.\n"
    "  --record FILE       write what you do as a replay script, so a walkthrough\n"
    "                      can be replayed headless with --replay.\n"
    "  --saves DIR         write saved games to DIR and list them from there (made\n"
    "                      when first needed). Without it they go to the game\n"
    "                      folder; for an installed world, or a folder that\n"
    "                      cannot be written, to\n"
    "                      $XDG_DATA_HOME/advrun/saves/<world key>.\n"
    "  --classic           exactly the original game's controls: the keys below,\n"
    "                      leaving lists, Enter to confirm, the help and the\n"
    "                      reasons for a refused save name are off.\n"
    "  --speak             read the game aloud\n"
    "  --log FILE          append the game's text\n"
    "\n"
    "Headless replay (a world author's regression test; no window):\n"
    "  --replay SCRIPT     run the player on SCRIPT, one step a line: key NAME,\n"
    "                      type TEXT, move/click/rclick X Y, press X Y, release,\n"
    "                      wait MS, button N|NAME, look, choose TEXT, expect TEXT,\n"
    "                      expect-not TEXT, expect-exit [CODE], screenshot NAME.png,\n"
    "                      wheel N, classic off|on, first-start. A script without\n"
    "                      `classic off` runs with the original controls.\n"
    "                      Exit status 0 when every expectation held, 3 when one\n"
    "                      failed, 2 for a malformed script.\n"
    "  --transcript FILE   write every text drawn, picture painted, tone, input\n"
    "                      step and how the run ended.\n"
    "  --screenshots DIR   where screenshot steps save their pictures (default:\n"
    "                      the current folder).\n"
    "\n"
    "Other:\n"
    "  --world-key         print the world's key (the name of its per-user save\n"
    "                      folder) and exit.\n"
    "  -h, --help          show this help and exit.\n"
    "  --version           show the version and exit.\n"
    "\n"
    "Controls: click a direction button to move, the centre button for the\n"
    "inventory, the left column to load, save or quit. Space opens the verb list;\n"
    "click a verb, then the object(s); Space confirms, Escape cancels. Click the\n"
    "picture to look again. Keys: arrows, Home/PgUp/End/PgDn and the keypad move;\n"
    "keypad + -, Ins, Del take the exits 9-12; Tab or I: inventory; F5 save,\n"
    "F7 load, F10 quit. In a list: Up/Down/PgUp/PgDn/Home/End, Enter, a letter,\n"
    "the wheel; Escape or a right click leaves it. F1 or ? shows every key in\n"
    "the game. Closing the window, Ctrl+C or SIGTERM keep the game\n"
    "in autosave.sav in the save folder.\n"
    "\n"
    "Every ending of a game exits with status 1; a wrong command line with 2.\n"
    "Manual: man 6 advrun. Writing worlds: man 1 advtool.\n";

}  // namespace adv
