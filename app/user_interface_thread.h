// Handing work from a worker thread to the user-interface thread, where every
// widget lives.
//
// Qt's own queued calls synchronise inside Qt, where the thread sanitizer
// cannot see it, so each hand-off also passes through a mutex of ours: what
// the worker wrote before it handed the work over is seen by the work.
#pragma once

#include <functional>

class QObject;

// Runs work soon on the thread of context (of the application when context is
// null) and returns at once. Dropped unrun if context is destroyed first.
void PostToUserInterfaceThread(QObject* context, std::function<void()> work);
