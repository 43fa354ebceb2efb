// Whether a computer turn is under way, for everything that must not reset the
// Board, the record or the move list beneath it.
#pragma once

// True from the moment a computer turn is started until its worker has
// released the game-step lock and is about to end. Wider than the lock's held
// state, which misses the start and the end of the worker; it stays true after
// a stop until the stopped step has wound up.
bool GameStepRunning();
