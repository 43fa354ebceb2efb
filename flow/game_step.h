// Whether a computer turn is under way, for everything that must not reset the
// Board, the record or the move list beneath it.
#pragma once

// True from the moment a computer turn is started until the user-interface
// thread has taken note of the end of its worker. Wider than the lock's held
// state, which misses the start and the end of the worker; it stays true after
// a stop until the stopped step has wound up.
bool GameStepRunning();
