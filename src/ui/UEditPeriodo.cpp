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
    if (p.Anio() < 1000 || p.Anio() > 9999)
        throw EValida(QStringLiteral("El año %1 no es válido").arg(p.Anio()));
    return p.Texto();
}

} // namespace

TEditPeriodo::TEditPeriodo(QWidget *padre) : QAbstractSpinBox(padre)
{
    lineEdit()->setInputMask(QStringLiteral("99/9999; "));
    setMinimumWidth(90);
    setKeyboardTracking(false);
    connect(this, &QAbstractSpinBox::editingFinished, this, &TEditPeriodo::Confirmar);
}

QString TEditPeriodo::Texto() const
{
    return lineEdit()->displayText();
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
    if (m_confirmando)
        return;
    m_confirmando = true;
    const QString texto = Texto();
    try {
        const QString nuevo = LeerPeriodo(texto);
        lineEdit()->setText(PeriodoAMesAnio(nuevo));
        if (nuevo != m_periodo) {
            const QString anterior = m_periodo;
            m_periodo = nuevo;
            emit PeriodoCambiado(nuevo, anterior);
        }
    } catch (const EValida &e) {
        emit PeriodoInvalido(texto, e.Mensaje());
    }
    m_confirmando = false;
}

void TEditPeriodo::stepBy(int pasos)
{
    // A month typed and not yet read is where the arrows start from.
    try {
        if (LeerPeriodo(Texto()) != m_periodo)
            Confirmar();
    } catch (const EValida &) {
    }
    if (m_periodo.isEmpty())
        return;
    TPeriodo p;
    p.AsignarTexto(m_periodo);
    if (pasos >= 0)
        p.Sumar(pasos);
    else
        p.Restar(-pasos);
    if (p.Anio() < 1000 || p.Anio() > 9999)
        return;
    const QString anterior = m_periodo;
    m_periodo = p.Texto();
    Restaurar();
    emit PeriodoCambiado(m_periodo, anterior);
}

QAbstractSpinBox::StepEnabled TEditPeriodo::stepEnabled() const
{
    if (isReadOnly() || m_periodo.isEmpty())
        return StepNone;
    return StepUpEnabled | StepDownEnabled;
}
