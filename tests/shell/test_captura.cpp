// The documentation image of the main window after login. Runs only when ORBELIA_CAPTURA names
// the file to write (scripts/captura runs it under Xvfb).
#include "Entorno.h"

#include "shell/fMain.h"

#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

TEST(Captura, VentanaPrincipalTrasElIngreso)
{
    const QString destino = qEnvironmentVariable("ORBELIA_CAPTURA");
    if (destino.isEmpty())
        GTEST_SKIP() << "ORBELIA_CAPTURA no está definida";
    // The first login of a new installation: ADMIN sets his password.
    auto sesion = NuevaSesion();
    ASSERT_EQ(sesion->CambiarPassword(QStringLiteral("ADMIN"), QString(), QStringLiteral("admin"),
                                      QStringLiteral("admin")),
              0);
    ASSERT_TRUE(sesion->Ingresar(QStringLiteral("ADMIN"), QStringLiteral("admin")));
    TfrmMain principal;
    principal.AsignarBD(sesion->BD());
    principal.AsignarSesion(sesion.get());
    principal.resize(960, 600);
    principal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&principal));
    principal.findChild<QToolButton *>(QStringLiteral("btnSistema"))->click();
    QTest::qWait(300);
    ASSERT_TRUE(principal.grab().save(destino, "PNG"));
}
