/*
 * Translates the system's edit masks into Qt input masks and implements the period field. When
 * editing ends, the typed text is checked and turned into a "yyyymm" period. The arrows move the
 * accepted period a month at a time. Either change is signalled together with the previous period.
 */
#include "ui/UEditPeriodo.h"

#include "core/uPeriodo.h"
#include "core/uTipos.h"

#include <QLineEdit>

namespace {

// "mm/yyyy" as "yyyymm"; EValida when it is not a month with a four-digit year.
QString LeerPeriodo(const QString &mesAnio)
{
    TPeriodo p;
    p.AsignarTextoMesAnio(mesAnio);
    // Years outside 1000 to 9999 raise EValida; for "03/2024" the result is "202403".
    if (p.Anio() < 1000 || p.Anio() > 9999)
        throw EValida(QStringLiteral("El año %1 no es válido").arg(p.Anio()));
    return p.Texto();
}

} // namespace

QString MascaraEntrada(const QString &mascara)
{
    // Only the first part is translated. The second part is not read, and the third supplies the
    // blank character.
    const QStringList partes = mascara.split(QLatin1Char(';'));
    QString qt;
    bool escape = false;
    // Worked example: "!09/0000;1; " gives "90/9999; ". The '!' is dropped, 0 and 9 swap, '/' is
    // copied, and the blank stays a space.
    for (const QChar c : partes.value(0)) {
        if (escape) {
            // An escaped character is always written escaped, so Qt keeps it as a literal.
            qt += QLatin1Char('\\') + c;
            escape = false;
            continue;
        }
        switch (c.unicode()) {
        // These characters put nothing in the Qt mask.
        case '!':
        case '>':
        case '<':
            break;
        case '\\':
            escape = true;
            break;
        case '0':
            // The meanings are swapped: in Qt '9' is a required digit and '0' an optional one.
            qt += QLatin1Char('9');
            break;
        case '9':
            qt += QLatin1Char('0');
            break;
        case 'L':
            qt += QLatin1Char('A');
            break;
        case 'l':
            qt += QLatin1Char('a');
            break;
        case 'A':
            qt += QLatin1Char('N');
            break;
        case 'a':
            qt += QLatin1Char('n');
            break;
        case 'N':
        case 'n':
        case 'X':
        case 'x':
        case 'H':
        case 'h':
        case 'B':
        case 'b':
        case 'D':
        case 'd':
        case '#':
            // Mask characters in Qt that are literals in the system's masks.
            qt += QLatin1Char('\\') + c;
            break;
        default:
            qt += c;
        }
    }
    // The blank is the first character of the third part, or a space when that part is absent or
    // empty.
    const QString blanco =
        partes.size() > 2 && !partes[2].isEmpty() ? partes[2].left(1) : QStringLiteral(" ");
    return qt + QLatin1Char(';') + blanco;
}

TEditPeriodo::TEditPeriodo(QWidget *padre, const QString &mascara) : QAbstractSpinBox(padre)
{
    AsignarMascara(mascara);
    setMinimumWidth(90);
    setKeyboardTracking(false);
    connect(this, &QAbstractSpinBox::editingFinished, this, &TEditPeriodo::Confirmar);
}

void TEditPeriodo::AsignarMascara(const QString &mascara)
{
    // The default Qt mask requires all six digits and shows blanks as spaces.
    const QString qt = mascara.isEmpty() ? QStringLiteral("99/9999; ") : MascaraEntrada(mascara);
    // The last character of a translated mask is always its blank.
    m_blanco = qt.back();
    // The text is built before setInputMask, which replaces the field's text, and is put back
    // after it.
    const QString texto = m_periodo.isEmpty() ? QString() : PeriodoAMesAnio(m_periodo);
    lineEdit()->setInputMask(qt);
    lineEdit()->setText(texto);
}

QString TEditPeriodo::Texto() const
{
    QString t = lineEdit()->displayText();
    // A non-space blank is turned back into spaces. With blank '-', "03/20--" reads "03/20  ", so
    // LeerPeriodo sees one format.
    if (m_blanco != QLatin1Char(' '))
        t.replace(m_blanco, QLatin1Char(' '));
    return t;
}

void TEditPeriodo::AsignarPeriodo(const QString &periodo)
{
    m_periodo = periodo;
    Restaurar();
}

void TEditPeriodo::AsignarTexto(const QString &mesAnio)
{
    lineEdit()->setText(mesAnio);
}

void TEditPeriodo::Restaurar()
{
    lineEdit()->setText(m_periodo.isEmpty() ? QString() : PeriodoAMesAnio(m_periodo));
}

void TEditPeriodo::Confirmar()
{
    // A message shown by a slot of the signals below takes the focus, which ends editing again.
    // Without this guard, Confirmar would run nested inside itself.
    if (m_confirmando)
        return;
    m_confirmando = true;
    const QString texto = Texto();
    try {
        const QString nuevo = LeerPeriodo(texto);
        // The text is rewritten in the accepted form even when the period is unchanged.
        lineEdit()->setText(PeriodoAMesAnio(nuevo));
        // Retyping the accepted month announces nothing.
        if (nuevo != m_periodo) {
            const QString anterior = m_periodo;
            m_periodo = nuevo;
            emit PeriodoCambiado(nuevo, anterior);
        }
    } catch (const EValida &e) {
        // The accepted period is kept, and the typed text is left in the field as it was.
        emit PeriodoInvalido(texto, e.Mensaje());
    }
    m_confirmando = false;
}

void TEditPeriodo::stepBy(int pasos)
{
    // A month typed and not yet read is where the arrows start from.
    try {
        // Valid typed text that differs from the accepted period is confirmed first, so the step
        // starts from it. Invalid text is ignored, and the step starts from the accepted period.
        if (LeerPeriodo(Texto()) != m_periodo)
            Confirmar();
    } catch (const EValida &) {
    }
    // With no accepted period there is nothing to step from.
    if (m_periodo.isEmpty())
        return;
    TPeriodo p;
    p.AsignarTexto(m_periodo);
    if (pasos >= 0)
        p.Sumar(pasos);
    else
        p.Restar(-pasos);
    // A step that would leave the four-digit years is ignored, and the period stays as it was.
    if (p.Anio() < 1000 || p.Anio() > 9999)
        return;
    const QString anterior = m_periodo;
    m_periodo = p.Texto();
    Restaurar();
    emit PeriodoCambiado(m_periodo, anterior);
}

QAbstractSpinBox::StepEnabled TEditPeriodo::stepEnabled() const
{
    // The arrows are off when the field is read-only or holds no period.
    if (isReadOnly() || m_periodo.isEmpty())
        return StepNone;
    return StepUpEnabled | StepDownEnabled;
}
