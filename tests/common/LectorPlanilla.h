#pragma once
// Reads back the cells of a workbook written by the listings (a zip of XML), with the font and
// number format of each cell, so a test checks what the user opens.

#include <QByteArray>
#include <QString>
#include <map>

struct TCeldaLeida
{
    QString valor; // the text, or the number as written
    bool esTexto = false;
    bool negrita = false;
    bool cursiva = false;
    QString formato; // number format code; empty for General
};

// One part of the workbook's zip ("xl/workbook.xml"), empty when it is not there.
QByteArray ParteDePlanilla(const QString &xlsx, const QString &parte);

// The cells of a sheet (1-based), by reference ("A1").
std::map<QString, TCeldaLeida> LeerHoja(const QString &xlsx, int hoja = 1);
