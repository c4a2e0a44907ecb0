#pragma once
// Purge and restore of settled ledger lines. A purge marks lines as purged so that balance and
// debt queries leave them out; nothing is deleted and every purge can be restored. Only lines
// that add up to zero are ever marked together (per item, subject and account), so no balance
// changes: not when a purge runs, not when it is cancelled, not when it is restored.

#include "core/Currency.h"
#include "core/uMutual.h"

#include <QDate>
#include <QStringList>
#include <atomic>
#include <functional>

ORBELIA_EXCEPCION(EDepuracion, EMutualError);

class TServicioDepuracion
{
public:
    explicit TServicioDepuracion(CMutual &mutual) : m(mutual) {}
    CMutual &Mutual() const { return m; }

    // Subjects per group of a zero-balance purge: each group's query reads one bounded range
    // of the subject index.
    static constexpr int kSujetosPorGrupo = 500;
    void AsignarSujetosPorGrupo(int n) { m_sujetosPorGrupo = n < 1 ? 1 : n; }
    // Lowest subject code of the walk when no lower bound is given.
    static QString SujetoInicial() { return QStringLiteral("00100000"); }

    // Analytic types a purge can work on (the "no analytic" type left out): id, description.
    QList<QPair<QString, QString>> ListarTiposAnalitica();

    // ---- zero-balance purge ----
    // The new purge's id. Empty bounds are open.
    QString IniciarDepuracion(const QString &tipo, const QString &desdeAnalitica,
                              const QString &hastaAnalitica, const QString &desdeCuenta,
                              const QString &hastaCuenta, const QDate &fecha);
    QString MaximaAnalitica(const QString &tipo);
    // Group boundaries b0 … bn over the type's subjects: consecutive entries bound one group.
    // Empty when the type has no subject in range; EDepuracion when from > to.
    QStringList LimitesGruposDepuracion(const QString &tipo, const QString &desdeAnalitica,
                                        const QDate &fecha, const QString &hastaCuenta,
                                        const QString &desdeCuenta, const QString &hastaAnalitica);
    // The statement listing the settled items of one group (also read with EXPLAIN).
    QString ConsultaGrupo(const QString &tipo, const QDate &fecha, const QString &hastaCuenta,
                          const QString &desdeCuenta, const QString &hastaAnalitica,
                          const QString &desdeAnalitica);
    // Marks the settled items of one group under the purge, as one unit. False when the
    // continuation callback of the service object answered "stop" (nothing marked).
    // lineas: the lines marked.
    bool DepurarGrupo(const QString &idDepuracion, const QString &tipo, const QDate &fecha,
                      const QString &hastaCuenta, const QString &desdeCuenta,
                      const QString &hastaAnalitica, const QString &desdeAnalitica,
                      qint64 *lineas = nullptr);
    // Unmarks the purge's lines and deletes its row, as one unit.
    void CancelarDepuracion(const QString &idDepuracion);

    // ---- balances ----
    // One row per side present, 'D' before 'H': id_cuenta_contable, saldo, debe_haber.
    PRecSet TotalesPorCuenta(const QString &cuenta, const QString &tipo, bool soloNoDepurados,
                             const QDate &fecha, const QString &sujeto);
    PRecSet TotalesPorCuentaAnalitica(const QString &tipo, const QString &sujeto);
    // Debits minus credits of the subject's unpurged lines on the account applied up to the
    // date. A failure raises; there is no "-1" answer.
    Currency SaldoCuentaAnalitica(const QString &cuenta, const QString &tipo, const QDate &fecha,
                                  const QString &sujeto);

    // ---- purge with balance ----
    QString IniciarDepuracionConSaldo(const QString &idComprobante, const QString &tipo,
                                      const QDate &fecha, const QString &cuenta,
                                      const QString &sujeto);
    // Marks the subject's unpurged lines on the account applied up to the date.
    void MarcarDepuradoConSaldo(const QString &idDepuracion, const QString &tipo,
                                const QDate &fecha, const QString &cuenta, const QString &sujeto);
    // Books the closing voucher and marks everything up to hastaFecha, as one unit; the balance
    // is computed again inside the unit and must still be saldoVisto (EDepuracion otherwise, or
    // when it is zero). Returns the voucher's id.
    QString DepurarConSaldo(const QString &tipo, const QString &sujeto, const QString &cuenta,
                            const QDate &hastaFecha, const QDate &fechaContable,
                            Currency saldoVisto);

    // ---- restore ----
    PRecSet ListarDepuraciones();
    // Undoes a purge in force as one unit: a purge with balance drops its voucher (which
    // undoes the purge), any other is unmarked and dated. EDepuracion says why it refuses.
    void Restaurar(const QString &idDepuracion);

    QString DescripcionPorCodigo(const QString &codigo, const QString &columna,
                                 const QString &condicion, const QString &tabla);

private:
    // Conditions shared by the group walk and the group query.
    QString CondCuentas(const QString &desdeCuenta, const QString &hastaCuenta) const;
    QString CondFecha(const QDate &fecha) const;
    CMutual &m;
    int m_sujetosPorGrupo = kSujetosPorGrupo;
};

// What the zero-balance purge reports while it runs; each callback may be empty.
struct TAvanceDepuracion
{
    std::function<void(int n)> alIniciar;         // n groups
    std::function<void(int k, int n)> alGrupo;    // before group k (1 … n)
    const std::atomic<bool> *cancelado = nullptr; // asked between groups
};

// A whole zero-balance purge: bounds, group file, groups one after another; cancelled, it
// leaves no trace.
class TDepuracionSaldoCero
{
public:
    struct TParametros
    {
        QString tipo, desdeAnalitica, hastaAnalitica, desdeCuenta, hastaCuenta;
        QDate fecha;
        int sujetosPorGrupo = TServicioDepuracion::kSujetosPorGrupo;
    };
    TDepuracionSaldoCero(CMutual &mutual, TParametros p) : s(mutual), m_p(std::move(p)) {}

    // The folder where the group list "secuencia2.txt" is written.
    void AsignarCarpeta(const QString &carpeta) { m_carpeta = carpeta; }
    QString RutaSecuencia() const;

    // The purge's id; empty when there was nothing to walk or it was cancelled.
    QString Ejecutar(const TAvanceDepuracion &avance);
    qint64 LineasMarcadas() const { return m_lineas; }
    bool Cancelada() const { return m_cancelada; }

private:
    TServicioDepuracion s;
    TParametros m_p;
    QString m_carpeta;
    qint64 m_lineas = 0;
    bool m_cancelada = false;
};
