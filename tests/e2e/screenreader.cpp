#include "screenreader.h"

#include "harness_p.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace desktop {

using namespace detail;

namespace {

// Without a sound device, speech-dispatcher's real voices stall after the first words. A silent voice
// of its generic module instead: it says nothing, and tells when it has finished each utterance, which
// Orca 51's say-all waits for before it reads on (its dummy module never tells).
constexpr char SpeechSettings[] = "AddModule \"silent\" \"sd_generic\" \"silent.conf\"\nDefaultModule silent\n"
                                  "AudioOutputMethod \"alsa\"\nAudioALSADevice \"null\"\n";
constexpr char SilentVoice[] = "GenericExecuteSynth \"true\"\nGenericCmdDependency \"true\"\n"
                               "AddVoice \"en\" \"MALE1\" \"silent\"\nAddVoice \"zh\" \"MALE1\" \"silent\"\n";

} // namespace

ScreenReader::ScreenReader()
    : m_log(m_home.filePath(u"orca.log"_s))
{
    const QString config = m_home.filePath(u"config"_s);
    if (!writeSettings(config + u"/speech-dispatcher/speechd.conf"_s, SpeechSettings)
        || !writeSettings(config + u"/speech-dispatcher/modules/silent.conf"_s, SilentVoice)) {
        m_why = u"cannot write speech-dispatcher's settings"_s;
        return;
    }

    // Orca up to 48 writes its log in blocks and loses the last one when it ends: a copy of its launcher
    // writes it line by line. Orca 51's own launcher does so.
    QFile launcher(u"/usr/bin/orca"_s);
    if (!launcher.open(QIODevice::ReadOnly)) {
        m_why = u"Orca is not installed (/usr/bin/orca)"_s;
        return;
    }
    QByteArray script = launcher.readAll();
    const QByteArray opening = "open(args.debug_file, 'w')";
    QString copy = launcher.fileName();
    if (script.contains(opening)) {
        script.replace(opening, "open(args.debug_file, 'w', buffering=1)");
        copy = m_home.filePath(u"orca"_s);
        if (!writeSettings(copy, script)) {
            m_why = u"cannot copy Orca's launcher"_s;
            return;
        }
    } else if (!script.contains("buffering=1")) {
        m_why = u"Orca's launcher opens its log neither as Orca 48 did nor line by line"_s;
        return;
    }

    QProcess version;
    version.start(launcher.fileName(), {u"--version"_s});
    if (version.waitForFinished(30000))
        m_version = QRegularExpression(u"(\\d+)\\.\\d+"_s)
                        .match(QString::fromUtf8(version.readAllStandardOutput()))
                        .captured(1)
                        .toInt();
    if (m_version == 0) {
        m_why = u"Orca does not say its version"_s;
        return;
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_CONFIG_HOME"_s, config);
    environment.insert(u"XDG_DATA_HOME"_s, m_home.filePath(u"data"_s));
    environment.insert(u"XDG_CACHE_HOME"_s, m_home.filePath(u"cache"_s));
    // Orca 51 keeps its settings in GSettings: a file of its own, not the user's.
    environment.insert(u"GSETTINGS_BACKEND"_s, u"keyfile"_s);
    // speech-dispatcher's socket, in a runtime folder as private as a session's.
    const QString runtime = m_home.filePath(u"runtime"_s);
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert(u"XDG_RUNTIME_DIR"_s, runtime);
    m_orca.setProcessEnvironment(environment);
    m_orca.setStandardOutputFile(QProcess::nullDevice());
    m_orca.setStandardErrorFile(m_home.filePath(u"orca.err"_s));
    // Its own interpreter, the one its launcher names: the system's, which has the bindings it needs.
    const QString interpreter = QString::fromUtf8(script.first(script.indexOf('\n'))).remove(u"#!"_s).trimmed();
    QStringList arguments = {copy, u"--debug-file="_s + m_log};
    // Up to Orca 48: its own settings folder, nothing in the user's; no braille display to look for.
    // (Orca 51 has neither switch: its settings are the keyfile's, and it looks for no display unasked.)
    if (script.contains("--user-prefs"))
        arguments << u"--user-prefs="_s + m_home.filePath(u"prefs"_s);
    if (script.contains("--disable"))
        arguments << u"--disable=braille"_s << u"--disable=braille-monitor"_s;
    m_orca.start(interpreter, arguments);
    if (!m_orca.waitForStarted(10000)) {
        m_why = u"Orca cannot start: "_s + m_orca.errorString();
        return;
    }
    if (!waitToSay(u"Screen reader on"_s, 0, std::chrono::seconds(30)))
        m_why = u"Orca did not come up: "_s + QString::fromUtf8([&] {
                    QFile errors(m_home.filePath(u"orca.err"_s));
                    return errors.open(QIODevice::ReadOnly) ? errors.readAll() : QByteArray();
                }());
}

ScreenReader::~ScreenReader()
{
    stop(m_orca);
}

QStringList ScreenReader::spoken() const
{
    // "SPEECH OUTPUT: 'WORDS'", then the voice's settings, if any, to the end of the line; and what
    // goes to the voice, "SPEECH DISPATCHER: Speaking '<speak>WORDS</speak>'", which alone holds what
    // say-all reads. An utterance can run over lines: Orca 51's say-all speaks lines together.
    static const QRegularExpression utterance(
        uR"((?:SPEECH OUTPUT:|SPEECH DISPATCHER: Speaking) '([\s\S]*?)'[ \t]*(?:[\[{].*|as \w+)?$)"_s,
        QRegularExpression::MultilineOption);
    static const QRegularExpression markup(u"<[^>]*>"_s);
    QFile log(m_log);
    if (!log.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(log.readAll());
    QStringList words;
    for (QRegularExpressionMatchIterator it = utterance.globalMatch(text); it.hasNext();)
        words.append(it.next().captured(1).remove(markup));
    return words;
}

bool ScreenReader::hasSaid(const QString &text, qsizetype since) const
{
    const QStringList words = spoken();
    for (qsizetype i = since; i < words.size(); ++i) {
        if (words[i].contains(text))
            return true;
    }
    return false;
}

bool ScreenReader::waitToSay(const QString &text, qsizetype since, std::chrono::milliseconds timeout)
{
    return QTest::qWaitFor([&] { return hasSaid(text, since); }, int(timeout.count()));
}

} // namespace desktop
