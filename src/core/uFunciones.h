#pragma once
// Common functions shared by every area: number and date conversions with the system's fixed
// formats (point as decimal separator, "dd/mm/yyyy"), amounts in words, text filling and
// cleaning, and the message boxes.

#include "core/Currency.h"
#include "core/uTipos.h"
#include "platform/UDialogos.h"

#include <QDate>
#include <QString>
#include <QStringList>

// A text that cannot be read as a number or a date.
ORBELIA_EXCEPCION(EConversion, Exception);

// ---- Numbers ----

// With dosDecimales: always two decimals, no grouping; otherwise five decimals. Rounds half away
// from zero on the decimal value (2.675 -> "2.68").
QString FormatearImporte(bool dosDecimales, double valor);
QString FormatearImporte(bool dosDecimales, Currency valor);
// Fixed-width amount: at least three integer positions, the leading zeros turned into blanks,
// two decimals and up to three more when they are not zero ("  5.00", "  0.12345"). Without
// conPunto the point is removed ("  500").
QString FormatearImporteFijo(bool conPunto, double valor);
QString FormatearImporteFijo(bool conPunto, Currency valor);

// Reads a number with point or comma as decimal separator; EConversion when it is not one.
double TextoANumero(const QString &texto);
// As TextoANumero; EValida "El valor en <campo> no es válido" when it is not a number.
double TextoAReal(const QString &texto, const QString &campo);
int TextoAEntero(const QString &texto, const QString &campo);
int Signo(double x);

// The amount in upper-case Spanish words as printed on cheques and receipts:
// 1234.50 -> "UN MIL DOSCIENTOS TREINTA Y CUATRO CON 50/100".
QString ImporteEnLetras(double importe);
QString ImporteEnLetras(Currency importe);
QString EnteroEnLetras(qint64 n);
QString DoceCifrasEnLetras(const QString &d);
QString SeisCifrasEnLetras(const QString &d);
QString TresCifrasEnLetras(const QString &d);
QString DigitoEnLetras(QChar d);

// ---- Dates ----

// "dd/mm/yyyy"; the empty text and the blank edit mask "  /  /    " give the empty (null) date;
// anything else that is not a date raises EConversion.
QDate CadenaAFecha(const QString &texto);
// "dd/mm/yyyy"; the empty date gives the empty text.
QString FechaATexto(const QDate &fecha);
QString DiaDeFecha(const QDate &fecha);  // "dd"
QString MesDeFecha(const QDate &fecha);  // "mm"
QString AnioDeFecha(const QDate &fecha); // "yyyy"
// Day, month or year for 'd', 'm', 'y'; 0 for any other letter.
int ParteDeFecha(QChar letra, const QDate &fecha);
// year * 100 + month.
int PeriodoNumerico(const QDate &fecha);
// The same for a date-time text "dd/mm/yyyy[ hh:mm:ss]".
int PeriodoNumericoDeTexto(const QString &texto);
// Rebuilds a "dd/mm/yyyy" text after a pattern of 'd', 'm', 'y', '-' and '/'
// ("ymd" -> "yyyymmdd"); other pattern characters are ignored.
QString FormatearFechaSegunPatron(const QString &fecha, const QString &patron);

// ---- Texts ----

QString RepetirCaracter(QChar c, int n);
// Pads with c to the width, on the left or on the right; a longer text is never cut.
QString Rellenar(const QString &texto, int ancho, QChar c, bool izquierda);
QString SoloDigitos(const QString &texto);
// Every apostrophe and backslash preceded by a backslash (free text written into SQL).
QString EscaparTexto(const QString &texto);
bool EsAlfanumerico(QChar c); // ASCII letter or digit
// The pieces between runs of separator characters; no empty pieces.
QStringList SepararPalabras(const QString &texto, const QString &separadores);

struct TRutaSeparada
{
    QString Carpeta; // everything before the last separator
    QString Archivo; // everything after it
};
// Splits at the last '/' or '\': paths stored in the database may have been written on Windows.
TRutaSeparada SepararRuta(const QString &ruta);

// "20123456789" -> "20-12345678-9"; EValida "El CUIL <texto> es inválido" unless the text
// (blanks aside) is eleven digits.
QString FormatearCUIL(const QString &texto);
// The workstation's host name; empty when unavailable.
QString NombreEquipo();

// ---- Message boxes (through the dialog seam) ----

void MensajeError(const QString &texto, const QString &titulo = QStringLiteral("Orbelia"));
void MensajeAdvertencia(const QString &texto, const QString &titulo = QStringLiteral("Orbelia"));
// Yes / No / Cancel; returns the button pressed.
Dialogos::Respuesta Pregunta(const QString &texto,
                             const QString &titulo = QStringLiteral("Orbelia"));
