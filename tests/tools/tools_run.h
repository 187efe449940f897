#pragma once
// Runs morvane-tools as a user runs it, with its settings kept under a folder of
// the test's own.

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace morvane::test {

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program with `configHome` as XDG_CONFIG_HOME; stdin is `inputFile` when
// given, else a pipe fed with `input`. A program that does not start or finish
// gives the exit code -1.
inline ToolRun runTools(const QString& configHome, const QStringList& args, const QByteArray& input = {},
                        const QString& inputFile = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    p.setProcessEnvironment(env);
    if (!inputFile.isEmpty())
        p.setStandardInputFile(inputFile);
    p.start(QStringLiteral(MORVANE_TOOLS_EXE), args);
    if (!p.waitForStarted())
        return {};
    if (inputFile.isEmpty()) {
        p.write(input);
        p.closeWriteChannel();
    }
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace morvane::test
