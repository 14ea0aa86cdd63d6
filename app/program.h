#pragma once
// The whole program: parse the command line, open a window or run headless, run the frame loop
// (and an automation script when given), quit cleanly.
namespace app {
int runProgram(int argc, char** argv);
}
