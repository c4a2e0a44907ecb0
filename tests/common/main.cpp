// Test main shared by every test program: a QApplication on the offscreen platform and the
// scripted dialog seam.
#include "common/DialogosGuionados.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale::c());
    QApplication app(argc, argv);
    Dialogos::Instalar(&Guion());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
