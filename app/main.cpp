/*
 * Turns the command line into an AppOptions and hands it to runApp, whose result becomes the exit
 * code. CLI11 holds references to the locals and fills them in during the parse, so nothing in
 * them reflects the user's input before CLI11_PARSE has run. Checks and dependencies between
 * options are settled in that same parse, before runApp starts.
 */
#include <CLI/CLI.hpp>

#include "app/App.h"

int main(int argc, char** argv) {
    CLI::App cli{"Vexmor: five days to get out of the house."};
    AppOptions o;
    // Parsed into a local first, so that o.seed changes only when the option was given.
    std::uint64_t seed = 0;
    cli.add_flag("--headless", o.headless, "No window and no sound: null backends at a fixed 60 Hz step");
    cli.add_option("--script", o.script, "Run a test script (one command a line) and exit")->check(CLI::ExistingFile);
    auto* seedOption = cli.add_option("--seed", seed, "Seed of the random draws (default: 1 for scripts, the clock for play)");
    cli.add_option("--data", o.dataDir, "Directory of the settings store (default: $XDG_DATA_HOME/vexmor)");
    cli.add_option("--scenes", o.scenesDir, "Directory of the scene files");
    cli.add_option("--scene", o.scene,
                   "Scene to start in (default: 1Menu in a window; Scene, the house, headless and for --bench-frames)");
    cli.add_option("--check", o.check, "Check a scene: required names and tags, waypoints, the player's start; then exit");
    cli.add_flag("--fullscreen", o.fullscreen, "Cover the whole screen");
    cli.add_option("--width", o.width, "Window width (default 1280)")->check(CLI::Range(1, 16384));
    cli.add_option("--height", o.height, "Window height (default 720)")->check(CLI::Range(1, 16384));
    cli.add_option("--assets", o.assetsDir, "Directory holding textures/<name>.png (default: the build's assets)");
    cli.add_option("--key", o.keyTaps, "KEY=PICTURE[,PICTURE...]: the key presses the first shown of those on-screen buttons (repeatable; KEY= unmaps it)");
    cli.add_option("--bench-frames", o.benchFrames, "Play the first morning unseen, then time N drawn frames and exit")
        ->check(CLI::Range(1, 1000000));
    cli.add_option("--remote-settings", o.remoteSettings,
                   "http(s) address of the remote-settings service (default: $VEXMOR_REMOTE_SETTINGS; none: nothing is fetched)");
    // The pointer is kept because the options below name this flag in needs and excludes, so it
    // has to be declared before them.
    auto* autoplay = cli.add_flag("--autoplay", o.autoplay, "A bot plays one game headless and prints what happens");
    // The numbers do not rise with hardness: 1 is easier than 0. A value such as 4 ends the parse
    // with an error.
    cli.add_option("--difficulty", o.difficulty, "The bot's difficulty: 0 Normal, 1 Easy, 2 Hard, 3 Extreme")
        ->check(CLI::Range(0, 3))
        ->needs(autoplay);
    cli.add_option("--minutes", o.botMinutes, "Minutes of game time the bot gets before it has lost (default 70)")
        ->check(CLI::PositiveNumber)
        ->needs(autoplay);
    cli.add_flag("--watch", o.watch, "Show the bot's game in a window at the clock's pace")->needs(autoplay);
    cli.add_option("--record", o.record, "Write the bot's inputs to FILE, to play again with --replay")
        ->needs(autoplay);
    // Since --record needs --autoplay and this excludes it, one run cannot both record and replay.
    cli.add_option("--replay", o.replay, "Play a recorded game again headless and check that it ends as recorded")
        ->check(CLI::ExistingFile)
        ->excludes(autoplay);
    // The macro returns from main on a parse error, and also after --help, which exits with 0.
    CLI11_PARSE(cli, argc, argv);
    // Tests whether --seed was passed, not its value, so an explicit --seed 0 still counts.
    if (*seedOption) o.seed = seed;
    return runApp(o);
}
