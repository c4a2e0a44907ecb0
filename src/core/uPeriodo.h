#pragma once
// A month of account. Stored and used in SQL as "yyyymm", shown and typed as "mm/yyyy".

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class TPeriodo
{
public:
    // Month 0 and year 0 until set.
    TPeriodo() = default;
    TPeriodo(int mes, int anio);
    explicit TPeriodo(const QDate &fecha);
    // A copy takes the month and the year; the change handler stays with the original.
    TPeriodo(const TPeriodo &otro) : m_mes(otro.m_mes), m_anio(otro.m_anio) {}
    TPeriodo &operator=(const TPeriodo &otro);

    int Mes() const { return m_mes; }
    int Anio() const { return m_anio; }

    // Called after every operation that changes the period as a whole (the Asignar… of texts
    // and dates, and the arithmetic).
    std::function<void(const TPeriodo &)> AlCambiar;

    QString Texto() const;        // "yyyymm"
    QString TextoMesAnio() const; // "mm/yyyy", the year padded with blanks to 4 characters

    void AsignarMesAnio(const QString &mes, const QString &anio);
    void AsignarTextoMesAnio(const QString &texto); // "mm/yyyy"
    void AsignarTexto(const QString &texto);        // "yyyymm"
    void AsignarMes(int mes);
    void AsignarAnio(int anio);
    void AsignarFecha(const QDate &fecha);

    void SiguienteMes();
    void MesAnterior();
    void Sumar(int meses);
    void Restar(int meses);

    // 0 when equal, 1 when the other is earlier, 2 when the other is later.
    int Comparar(const TPeriodo &otro) const;
    // Months from the other period to this one.
    int Diferencia(const TPeriodo &otro) const;
    // Last day of the month before the period.
    QDate FinMesAnterior() const;

private:
    void Notificar();
    // Moves to the month with the given absolute index (year * 12 + month - 1).
    void IrAIndice(int indice);
    int Indice() const { return m_anio * 12 + m_mes - 1; }

    int m_mes = 0;
    int m_anio = 0;
};

// Month names, "Enero" … "Diciembre"; index 0 is January.
const QStringList &NombresMeses();
// Days of each month as text; February has 28 in every year (instalment due dates rely on it).
const QStringList &DiasDelMes();

// Text helpers: they cut fixed character positions and do not validate.
QString PeriodoAMesAnio(const QString &periodo); // "yyyymm" -> "mm/yyyy"
QString MesAnioAPeriodo(const QString &mesAnio); // "mm/yyyy" -> "yyyymm"
QString FechaAPeriodo(const QString &fecha);     // "dd/mm/yyyy" -> "yyyymm"
QString FechaAMesAnio(const QString &fecha);     // "dd/mm/yyyy" -> "mm/yyyy"
