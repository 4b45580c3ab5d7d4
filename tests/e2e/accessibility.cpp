/*
 * Looks up a running program's controls on the session's accessibility bus, reads them and clicks
 * them. The AccessibleControls constructor opens a named connection, find() walks the program's
 * tree over it, and the Control it returns carries that name with the object's address. A Control
 * holds no copy of the object: its methods ask the bus afresh, so two answers can differ. They
 * work only while the AccessibleControls that found it lives, since its destructor closes the
 * connection.
 */
#include "accessibility.h"

#include "harness_p.h"
#include "input.h"
#include "program.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QElapsedTimer>

#include <deque>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace desktop {

using namespace detail;

QStringList withAccessibility(QStringList environment)
{
    environment.append(u"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"_s);
    return environment;
}

namespace {

const QString AccessibleInterface = u"org.a11y.atspi.Accessible"_s;
// What the bus gives for "no object".
const QString NullPath = u"/org/a11y/atspi/null"_s;
// find() looks at its clock only between walks, so a program that hangs can hold it past its own
// timeout by this much for each call.
constexpr int CallTimeoutMs = 5000;

QString roleName(Role role)
{
    switch (role) {
    case Role::Frame:
        return u"window"_s;
    case Role::Heading:
        return u"heading"_s;
    case Role::Label:
        return u"label"_s;
    case Role::List:
        return u"list"_s;
    case Role::PageTab:
        return u"page tab"_s;
    case Role::PushButton:
        return u"push button"_s;
    case Role::Text:
        return u"text"_s;
    case Role::DocumentWeb:
        return u"page document"_s;
    }
    return u"role %1"_s.arg(uint(role));
}

// One call to an object on the accessibility bus; its answer's first argument, nothing when it failed
// (an object can go between a question and the next).
std::optional<QVariant> call(const QString &bus, const QString &service, const QString &path, const QString &interface,
                             const QString &method, const QVariantList &arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    // QDBusConnection(bus) opens nothing; it looks up the connection registered under that name.
    // For a closed or unknown name it is a disconnected one, whose call fails and ends in nullopt.
    const QDBusMessage reply = QDBusConnection(bus).call(message, QDBus::Block, CallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return reply.arguments().constFirst();
}

std::optional<QVariant> property(const QString &bus, const QString &service, const QString &path, const QString &name)
{
    const std::optional<QVariant> answer =
        call(bus, service, path, u"org.freedesktop.DBus.Properties"_s, u"Get"_s, {AccessibleInterface, name});
    if (!answer)
        return std::nullopt;
    // Get wraps the value in a D-Bus variant whatever its type; unwrapped here, callers see the
    // plain string or structure.
    return answer->value<QDBusVariant>().variant();
}

// A reference to an object, (bus name, object path), as the bus marshals it.
std::pair<QString, QString> reference(const QDBusArgument &argument)
{
    QString service;
    QDBusObjectPath path;
    argument.beginStructure();
    argument >> service >> path;
    argument.endStructure();
    return {service, path.path()};
}

QList<std::pair<QString, QString>> references(const QVariant &answer)
{
    QList<std::pair<QString, QString>> found;
    // Has to be const: on a non-const QDBusArgument, endArray() picks the overload for writing.
    // The same goes for the structures read in this file.
    const QDBusArgument argument = answer.value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd())
        found.append(reference(argument));
    argument.endArray();
    return found;
}

} // namespace

Control Control::missing(QByteArray why)
{
    Control control;
    control.m_why = std::move(why);
    return control;
}

QString Control::name() const
{
    // A failed call and a control without a name both give an empty string.
    return property(m_bus, m_service, m_path, u"Name"_s).value_or(QVariant()).toString();
}

bool Control::isActive() const
{
    // The bus's state set: two words of bits, "active" the second bit of the first.
    constexpr uint Active = 1U << 1;
    const std::optional<QVariant> answer = call(m_bus, m_service, m_path, AccessibleInterface, u"GetState"_s);
    if (!answer)
        return false;
    QList<uint> words;
    answer->value<QDBusArgument>() >> words;
    // A first word of 6 (binary 110) has the bit, 4 (100) has not. The emptiness test comes first
    // because constFirst() needs an element.
    return !words.isEmpty() && (words.constFirst() & Active) != 0;
}

Control Control::child(int index) const
{
    // Lets calls be chained without a check after each: child(1) of a list that find() missed says
    // "no child 1 of nothing: no list on the accessibility bus...", so the first cause stays in
    // the message.
    if (!*this)
        return missing(u"no child %1 of nothing: "_s.arg(index).toUtf8() + m_why);
    const std::optional<QVariant> answer =
        call(m_bus, m_service, m_path, AccessibleInterface, u"GetChildAtIndex"_s, {QVariant::fromValue(index)});
    const auto [service, path] = answer ? reference(answer->value<QDBusArgument>()) : std::pair<QString, QString>();
    if (path.isEmpty() || path == NullPath)
        return missing(u"no child %1 of “%2” on the accessibility bus"_s.arg(index).arg(name()).toUtf8());
    // The bus name comes from the reply, not from m_service, so a child served by another
    // connection is still reached.
    return {m_bus, service, path};
}

Control Control::parent() const
{
    if (!*this)
        return missing("no parent of nothing: " + m_why);
    const std::optional<QVariant> answer = property(m_bus, m_service, m_path, u"Parent"_s);
    const auto [service, path] = answer ? reference(answer->value<QDBusArgument>()) : std::pair<QString, QString>();
    if (path.isEmpty() || path == NullPath)
        return missing(u"no parent of “%1” on the accessibility bus"_s.arg(name()).toUtf8());
    return {m_bus, service, path};
}

QRect Control::extents() const
{
    return extentsIn(CoordinatesOnScreen);
}

QRect Control::extentsInWindow() const
{
    return extentsIn(CoordinatesInWindow);
}

QRect Control::extentsIn(uint coordinates) const
{
    if (!*this)
        return {};
    const std::optional<QVariant> answer = call(m_bus, m_service, m_path, u"org.a11y.atspi.Component"_s,
                                                u"GetExtents"_s, {QVariant::fromValue(coordinates)});
    // An object that does not offer Component answers with an error and ends here too. The null
    // rectangle is empty, which click() takes for not on the screen.
    if (!answer)
        return {};
    int x = 0, y = 0, width = 0, height = 0;
    const QDBusArgument argument = answer->value<QDBusArgument>();
    argument.beginStructure();
    argument >> x >> y >> width >> height;
    argument.endStructure();
    return {x, y, width, height};
}

// m_bus is set last, once connected; an early return leaves it empty and the reason in m_busError.
// find() and the destructor go by that.
AccessibleControls::AccessibleControls(const Program &program)
    : m_program(program)
{
    // Shared by all instances so that their connections have different names. QtDBus hands out the
    // existing connection for a name in use, and one instance's destructor would then cut off the
    // other.
    static int connections = 0;
    QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected()) {
        m_busError = "no session bus (the tests that read controls run in one of their own: dbus-run-session)";
        return;
    }
    // Asking for the address starts the bus.
    const QDBusMessage reply = session.call(
        QDBusMessage::createMethodCall(u"org.a11y.Bus"_s, u"/org/a11y/bus"_s, u"org.a11y.Bus"_s, u"GetAddress"_s),
        QDBus::Block, 20000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        m_busError = "no accessibility bus in the session (at-spi2-core): " + reply.errorMessage().toUtf8();
        return;
    }
    const QString name = u"accessibility-%1"_s.arg(++connections);
    const QDBusConnection bus = QDBusConnection::connectToBus(reply.arguments().constFirst().toString(), name);
    if (!bus.isConnected()) {
        m_busError = "the accessibility bus does not answer: " + bus.lastError().message().toUtf8();
        // A failed connection stays registered under its name until dropped, and the destructor
        // will not drop it, as m_bus is still empty.
        QDBusConnection::disconnectFromBus(name);
        return;
    }
    m_bus = name;
}

AccessibleControls::~AccessibleControls()
{
    if (!m_bus.isEmpty())
        QDBusConnection::disconnectFromBus(m_bus);
}

Control AccessibleControls::application()
{
    // As a screen reader finds it: among the applications the registry knows, by its process.
    const std::optional<QVariant> answer =
        call(m_bus, u"org.a11y.atspi.Registry"_s, u"/org/a11y/atspi/accessible/root"_s, AccessibleInterface,
             u"GetChildren"_s);
    if (!answer)
        return {};
    QDBusConnectionInterface *daemon = QDBusConnection(m_bus).interface();
    for (const auto &[service, path] : references(*answer)) {
        // Each application's bus name is traced to the process that owns it, and the program's own
        // process number decides.
        if (daemon->servicePid(service).value() == m_program.pid())
            return {m_bus, service, path};
    }
    return {};
}

// Repeats whole walks from the application down, since the program may still be starting or
// building its controls. The time is tested at the loop's end, so even a timeout of 0 gives one
// walk.
Control AccessibleControls::find(Role role, const QString &name, std::chrono::milliseconds timeout)
{
    const QString wanted = name.isEmpty() ? roleName(role) : u"%1 “%2”"_s.arg(roleName(role), name);
    if (m_bus.isEmpty())
        return Control::missing(u"no %1: "_s.arg(wanted).toUtf8() + m_busError);
    QElapsedTimer clock;
    clock.start();
    bool applicationFound = false;
    do {
        const Control root = application();
        applicationFound = applicationFound || root;
        // Breadth first: the window's own controls before the rows of its list and the page's content.
        std::deque<std::pair<QString, QString>> queue;
        if (root)
            queue.emplace_back(root.m_service, root.m_path);
        // No record is kept of objects already seen, so the limit is what ends a walk through a
        // tree that leads back into itself.
        for (int visited = 0; !queue.empty() && visited < 20000; ++visited) {
            const auto [service, path] = queue.front();
            queue.pop_front();
            const std::optional<QVariant> objectRole = call(m_bus, service, path, AccessibleInterface, u"GetRole"_s);
            if (!objectRole)
                continue;
            // Comparing the role first spares a call for the name on other objects. A control of
            // the right role but another name falls through, so its children are still searched.
            if (objectRole->toUInt() == uint(role)) {
                Control control(m_bus, service, path);
                if (name.isEmpty() || control.name() == name)
                    return control;
            }
            if (const std::optional<QVariant> answer =
                    call(m_bus, service, path, AccessibleInterface, u"GetChildren"_s)) {
                const QList<std::pair<QString, QString>> children = references(*answer);
                queue.insert(queue.end(), children.cbegin(), children.cend());
            }
        }
        pause(100ms);
    } while (clock.elapsed() < timeout.count());
    return Control::missing(u"no %1 on the accessibility bus after %2 ms%3"_s.arg(wanted)
                                .arg(timeout.count())
                                .arg(applicationFound ? u""_s : u": the program never came onto it"_s)
                                .toUtf8());
}

Control AccessibleControls::pageView(std::chrono::milliseconds timeout)
{
    // The document itself has no place of its own on the bus.
    const Control document = find(Role::DocumentWeb, {}, timeout);
    // A document not found is passed on as it is, so its reason reaches the caller.
    return document ? document.parent() : document;
}

bool click(const Control &control, int button)
{
    const QRect place = control.extents();
    if (place.isEmpty()) {
        qWarning("Not clicked: %s", control ? "the control is not on the screen" : control.why());
        return false;
    }
    // This overload takes a point on the screen, hence extents() and not extentsInWindow(). A
    // control at 100,50 of 80 by 20 is clicked at 139,59, halfway between its edge pixels (100 and
    // 179, 50 and 69), rounded down.
    click(place.center(), button);
    return true;
}

} // namespace desktop
