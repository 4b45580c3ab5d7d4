/*
 * Turns a caught exception into the texts of the error boxes. The public functions rethrow the
 * stored error to learn its type, and anything not derived from std::exception yields an empty
 * text.
 */
#include "errortext.h"

#include <QStringBuilder>

#include <typeinfo>

#if defined(__GNUG__)
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#endif

namespace core {
namespace {

// Calls itself for each wrapped error; when nothing is nested, rethrow_if_nested does nothing and
// the last return ends the descent.
QString innermost(const std::exception &error)
{
    try {
        std::rethrow_if_nested(error);
    } catch (const std::exception &inner) {
        return innermost(inner);
    } catch (...) {
        // A nested exception of no standard type has no message: the outer one's stands.
        return QString::fromUtf8(error.what());
    }
    return QString::fromUtf8(error.what());
}

QString readableTypeName(const std::type_info &type)
{
#if defined(__GNUG__)
    int status = 0;
    // The demangled name is allocated with malloc, so it must be released with free.
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                           &std::free);
    if (status == 0 && name)
        return QString::fromUtf8(name.get());
#endif
    return QString::fromUtf8(type.name());
}

} // namespace

QString innermostMessage(const std::exception_ptr &error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return innermost(e);
    } catch (...) {
        return {}; // no standard type, no message
    }
    return {};
}

QString withFullStop(const QString &message)
{
    // Compares codes, not kinds of character: "Stop!" stays, "error 5" becomes "error 5.".
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

QString errorClassName(const std::exception_ptr &error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception &e) {
        // Taken through a reference, typeid gives the thrown type, not std::exception.
        return readableTypeName(typeid(e));
    } catch (...) {
        return {}; // no standard type, no name
    }
    return {};
}

QString startupErrorText(const QString &errorClass, const QString &programFile, const QString &message)
{
    return u"Exception " % errorClass % u" in module " % programFile % u".\n" % withFullStop(message);
}

} // namespace core
