#include "flow/message.h"

#include <iostream>
#include <mutex>
#include <utility>

namespace {

std::mutex& FunctionMutex() {
    static std::mutex mutex;
    return mutex;
}

MessageFunction& CurrentFunction() {
    static MessageFunction function;
    return function;
}

}  // namespace

MessageAnswer ShowMessage(const std::string& text, MessageIcon icon, MessageButtons buttons) {
    MessageFunction function;
    {
        std::lock_guard lock(FunctionMutex());
        function = CurrentFunction();
    }
    if (function) {
        return function(text, icon, buttons);
    }
    std::cerr << "Larkstonefold: " << text << "\n";
    return MessageAnswer::Ok;
}

MessageFunction SetMessageFunction(MessageFunction function) {
    std::lock_guard lock(FunctionMutex());
    return std::exchange(CurrentFunction(), std::move(function));
}
