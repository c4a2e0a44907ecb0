/*
 * TPeriodo keeps a month and a year as two integers. Text in either format is cut at fixed
 * positions and passed to AsignarMesAnio, which validates both parts before storing either. The
 * month arithmetic turns the period into an absolute month index (year * 12 + month - 1), shifts
 * it, and IrAIndice maps it back. Operations that change the whole period end in Notificar, which
 * calls AlCambiar. The free helpers at the end only rearrange characters.
 */
#include "core/uPeriodo.h"

#include "core/uTipos.h"

namespace {

// Surrounding blanks are ignored (" 7 " reads 7); empty or non-numeric text reports failure.
bool LeerEntero(const QString &texto, int &valor)
{
    bool ok = false;
    valor = texto.trimmed().toInt(&ok);
    return ok;
}

EValida MesInvalido(int mes)
{
    return EValida(QStringLiteral("El mes %1 no es válido").arg(mes));
}

EValida AnioInvalido(int anio)
{
    return EValida(QStringLiteral("El año %1 no es válido").arg(anio));
}

// Floor division, so that indices below zero still map to a month 1-12.
int DivPiso(int a, int b)
{
    // Example: 25 / 12 gives 2, while -1 gives -((1 + 11) / 12) = -1 instead of the 0 that
    // truncation would give.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

TPeriodo::TPeriodo(int mes, int anio)
{
    // Neither setter calls Notificar, and a bad month throws before the year is stored.
    AsignarMes(mes);
    AsignarAnio(anio);
}

TPeriodo::TPeriodo(const QDate &fecha) : m_mes(fecha.month()), m_anio(fecha.year()) {}

TPeriodo &TPeriodo::operator=(const TPeriodo &otro)
{
    // AlCambiar is not copied and no notification is sent, matching the copy constructor.
    m_mes = otro.m_mes;
    m_anio = otro.m_anio;
    return *this;
}

QString TPeriodo::Texto() const
{
    // Example: month 3, year 2024 gives "202403"; year 7 gives "000703".
    return QStringLiteral("%1%2")
        .arg(m_anio, 4, 10, QLatin1Char('0'))
        .arg(m_mes, 2, 10, QLatin1Char('0'));
}

QString TPeriodo::TextoMesAnio() const
{
    // Example: month 3, year 999 gives "03/ 999".
    return QStringLiteral("%1/%2")
        .arg(m_mes, 2, 10, QLatin1Char('0'))
        .arg(m_anio, 4, 10, QLatin1Char(' '));
}

void TPeriodo::AsignarMesAnio(const QString &mes, const QString &anio)
{
    int m = 0, a = 0;
    // Text that is not a whole number ends in the generic message, before the range checks.
    if (!LeerEntero(mes, m) || !LeerEntero(anio, a))
        throw EValida(QStringLiteral("El periodo no es válido"));
    // Both are checked before either changes, so a failed assignment leaves the period as it was.
    if (m < 1 || m > 12)
        throw MesInvalido(m);
    if (a < 0)
        throw AnioInvalido(a);
    m_mes = m;
    m_anio = a;
    // Notification happens only after both fields hold their new values.
    Notificar();
}

void TPeriodo::AsignarTextoMesAnio(const QString &texto)
{
    // The separator at position 2 is never checked: "03/2024" and "03-2024" both give month 3,
    // year 2024.
    AsignarMesAnio(texto.mid(0, 2), texto.mid(3, 4));
}

void TPeriodo::AsignarTexto(const QString &texto)
{
    AsignarMesAnio(texto.mid(4, 2), texto.mid(0, 4));
}

void TPeriodo::AsignarMes(int mes)
{
    if (mes < 1 || mes > 12)
        throw MesInvalido(mes);
    // Setting one field alone does not notify.
    m_mes = mes;
}

void TPeriodo::AsignarAnio(int anio)
{
    if (anio < 0)
        throw AnioInvalido(anio);
    m_anio = anio;
}

void TPeriodo::AsignarFecha(const QDate &fecha)
{
    // A valid date always has a month from 1 to 12, so no range check is needed.
    if (!fecha.isValid())
        throw EValida(QStringLiteral("El periodo no es válido"));
    m_mes = fecha.month();
    m_anio = fecha.year();
    Notificar();
}

void TPeriodo::IrAIndice(int indice)
{
    const int anio = DivPiso(indice, 12);
    // Only a negative index gives a negative year, and the throw comes before any field changes.
    if (anio < 0)
        throw AnioInvalido(anio);
    m_anio = anio;
    // Example: index 24290 gives year 2024 and month 24290 - 24288 + 1 = 3.
    m_mes = indice - anio * 12 + 1;
    Notificar();
}

void TPeriodo::SiguienteMes()
{
    // Example: December 2024 has index 24299; adding 1 gives 24300, which is January 2025.
    IrAIndice(Indice() + 1);
}

void TPeriodo::MesAnterior()
{
    // January of year 0 has index 0; going back gives -1, so AnioInvalido(-1) is thrown and the
    // period is unchanged.
    IrAIndice(Indice() - 1);
}

void TPeriodo::Sumar(int meses)
{
    IrAIndice(Indice() + meses);
}

void TPeriodo::Restar(int meses)
{
    IrAIndice(Indice() - meses);
}

int TPeriodo::Comparar(const TPeriodo &otro) const
{
    const int a = Indice(), b = otro.Indice();
    if (a == b)
        return 0;
    // Answers 1 when this period is the later one.
    return b < a ? 1 : 2;
}

int TPeriodo::Diferencia(const TPeriodo &otro) const
{
    // Example: 03/2024 minus 11/2023 is 24291 - 24287 = 4.
    return (m_anio * 12 + m_mes) - (otro.m_anio * 12 + otro.m_mes);
}

QDate TPeriodo::FinMesAnterior() const
{
    // The default period (month 0, year 0) makes an invalid date and throws. Example: 03/2024
    // gives 29/02/2024.
    const QDate primero(m_anio, m_mes, 1);
    if (!primero.isValid())
        throw EValida(QStringLiteral("El periodo no es válido"));
    return primero.addDays(-1);
}

void TPeriodo::Notificar()
{
    if (AlCambiar)
        AlCambiar(*this);
}

const QStringList &NombresMeses()
{
    static const QStringList nombres{
        QStringLiteral("Enero"),   QStringLiteral("Febrero"),   QStringLiteral("Marzo"),
        QStringLiteral("Abril"),   QStringLiteral("Mayo"),      QStringLiteral("Junio"),
        QStringLiteral("Julio"),   QStringLiteral("Agosto"),    QStringLiteral("Septiembre"),
        QStringLiteral("Octubre"), QStringLiteral("Noviembre"), QStringLiteral("Diciembre")};
    return nombres;
}

const QStringList &DiasDelMes()
{
    static const QStringList dias{QStringLiteral("31"), QStringLiteral("28"), QStringLiteral("31"),
                                  QStringLiteral("30"), QStringLiteral("31"), QStringLiteral("30"),
                                  QStringLiteral("31"), QStringLiteral("31"), QStringLiteral("30"),
                                  QStringLiteral("31"), QStringLiteral("30"), QStringLiteral("31")};
    return dias;
}

QString PeriodoAMesAnio(const QString &periodo)
{
    // Example: "202403" gives "03/2024".
    return periodo.mid(4, 2) + QLatin1Char('/') + periodo.mid(0, 4);
}

QString MesAnioAPeriodo(const QString &mesAnio)
{
    return mesAnio.mid(3, 4) + mesAnio.mid(0, 2);
}

QString FechaAPeriodo(const QString &fecha)
{
    // Example: "15/03/2024" gives "202403".
    return fecha.mid(6, 4) + fecha.mid(3, 2);
}

QString FechaAMesAnio(const QString &fecha)
{
    // Seven characters from position 3: "15/03/2024" gives "03/2024".
    return fecha.mid(3, 7);
}
