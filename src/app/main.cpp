/*
 * Starts the Qt application, loads the secrets and shows the window; when the secrets are refused,
 * it warns and exits with 1 instead.
 */
#include "app/frm_morvane.h"
#include "core/settings.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Set before loadSecrets, because the default secrets folder is derived from the application
    // name.
    QCoreApplication::setApplicationName(QStringLiteral("Morvane"));

    morvane::Secrets secrets;
    try {
        secrets = morvane::loadSecrets();
    } catch (const morvane::SettingsError& e) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Morvane"), e.message(), QMessageBox::Ok);
        box.exec();
        return 1;
    }

    morvane::frmMorvane window(morvane::compiledBuildSettings(), secrets);
    window.show();
    return app.exec();
}
