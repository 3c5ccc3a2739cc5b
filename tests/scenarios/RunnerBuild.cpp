// The runner's sources built into this test, so that the in-process cases drive the same code
// the game's --script runs (the game's executable is not a library).
#include "app/ScriptCommands.cpp"
#include "app/ScriptPlatform.cpp"
#include "app/ScriptRunner.cpp"
