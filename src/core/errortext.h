#pragma once

#include <QString>

#include <exception>

namespace core {

// The message of the innermost error when one error wraps another (std::nested_exception).
QString innermostMessage(const std::exception_ptr &error);

// A message as an error box shows it: a full stop is appended when the message is not empty and its
// last character's code is greater than that of ".".
QString withFullStop(const QString &message);

// The kind of an error, readable: "std::runtime_error". Empty for errors that carry no type.
QString errorClassName(const std::exception_ptr &error);

// What the box of an error that escaped start-up says: the error's class, the program file and the
// message, with the full-stop rule.
QString startupErrorText(const QString &errorClass, const QString &programFile, const QString &message);

} // namespace core
