// The program's message boxes on Qt: every box captioned "Larkstonefold",
// shown on the user-interface thread. A worker that asks waits there until the
// box has been closed.
#pragma once

#include "flow/message.h"

// Shows the box now (on the user-interface thread) or hands it to that thread
// and waits for the answer.
MessageAnswer ShowQtMessage(const std::string& text, MessageIcon icon, MessageButtons buttons);

// Makes ShowQtMessage the program's message function.
void InstallQtMessageFunction();
