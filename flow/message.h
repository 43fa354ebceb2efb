// One way for every part of the program to show a message box: text, icon,
// buttons, and the answer. The window installs a function that shows a real
// box captioned with the application's name; tests install a recorder.
// Until one is installed, messages go to standard error and are answered OK.
#pragma once

#include <functional>
#include <string>

enum class MessageIcon { Information, Warning, Question, Error };
enum class MessageButtons { Ok, OkCancel };
enum class MessageAnswer { Ok, Cancel };

using MessageFunction =
    std::function<MessageAnswer(const std::string& text, MessageIcon icon, MessageButtons buttons)>;

MessageAnswer ShowMessage(const std::string& text, MessageIcon icon = MessageIcon::Information,
                          MessageButtons buttons = MessageButtons::Ok);
// Installs the function (an empty one restores the default); returns the
// previous one so a test can put it back.
MessageFunction SetMessageFunction(MessageFunction function);
