// Test main shared by every test program: the scripted dialog seam, under a QApplication on the
// offscreen platform for screen tests and a QCoreApplication for the others (which proves the
// logic units run without widgets).
#include "common/DialogosGuionados.h"

#ifdef ORBELIA_TEST_PANTALLAS
#include <QApplication>
using TAplicacionPrueba = QApplication;
#else
#include <QCoreApplication>
using TAplicacionPrueba = QCoreApplication;
#endif
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale::c());
    TAplicacionPrueba app(argc, argv);
    Dialogos::Instalar(&Guion());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
