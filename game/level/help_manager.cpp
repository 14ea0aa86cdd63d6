/*
 * Switches the arrow object on at start by way of AssignHelp().
 */
#include "game/level/help_manager.h"

void HelpManager::start() { AssignHelp(); }

void HelpManager::AssignHelp() { Arrow->setActive(true); }
