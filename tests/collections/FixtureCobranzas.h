#pragma once
// The collections' database fixture: a workstation with branch 0001, and helpers that make a
// bank with its files in the test's folder, members with a bank key, loan debts, orders and
// answer files. Every bank and member a helper makes is new, so the tests of one database do
// not see each other's orders and debts.

#include "collections/UProcesadorCobranza.h"
#include "common/FixtureServicio.h"

#include <QByteArray>
#include <QList>
#include <QMap>

class CobranzasTest : public ServicioTest
{
protected:
    void SetUp() override;

    // A new bank that collects through the processor, with its sending and answer files in the
    // test's folder (its own subfolder "banco<id>", written without a trailing separator).
    QString Banco(const QString &procesador);
    QString CarpetaBanco(const QString &banco) const;
    QString ArchivoEnvio(const QString &banco) const;
    QString ArchivoRespuesta(const QString &banco) const;

    // A member with a bank key of the right lengths; a new code unless one is given.
    QString Socio(const QString &codigo = QString(), const QString &cbu1 = "00701234",
                  const QString &cbu2 = "00012345678901");
    // A loan voucher of the member whose items (1, 2, ...) in the loan-debt account are these
    // amounts, opened on the date; balanced by the amount to deliver.
    QString Deuda(const QString &socio, const QList<qint64> &centavos, const QDate &fecha);

    // A processor of the bank for the period and date, on this test's service object.
    std::unique_ptr<TProcesadorCobranza> Procesador(const QString &nombre, const QString &banco,
                                                    const QDate &fecha, const QString &periodo);
    void Preparar(TProcesadorCobranza &p, const QString &banco, const QDate &fecha,
                  const QString &periodo);

    struct LineaOrden
    {
        QString socio;
        qint64 centavos = 0;
        QDate fecha;
        int cuota = 1;
    };
    // Generates the order with these lines (total: their sum unless given).
    bool Generar(TProcesadorCobranza &p, const QList<LineaOrden> &lineas, qint64 total = -1);
    // Loads the bank's answer (no question is cancelled) and answers the records reported.
    QList<TRegistroCobranza> Cargar(TProcesadorCobranza &p);

    // "account D|H amount item(comprob/cuota) cuota observations" for each line, by nro_pase.
    QStringList Asientos(const QString &comprob);
    // The member's open balance in an account (sum of ConsultarSaldos), in cents.
    qint64 Saldo(const QString &socio, const QString &defCuenta, const QString &periodo = {});
    int Comprobantes(); // vouchers in the database
    QString Def(const QString &id) { return mutual->Definicion(id); }

    static QByteArray LeerArchivo(const QString &ruta);
    static void EscribirArchivo(const QString &ruta, const QByteArray &bytes);
    // The lines of a file without their CR LF.
    static QList<QByteArray> LineasDe(const QByteArray &bytes);
    static QByteArray UnirLineas(const QList<QByteArray> &lineas, bool finalConCRLF = true);
    // A golden file beside the tests.
    static QByteArray Dorado(const QString &nombre);
    // The line with its 1-based columns col.. replaced by valor.
    static QByteArray Poner(QByteArray linea, int col, const QByteArray &valor);
    // The bank's answer to a file it was sent: per data record its return code (blank: debited)
    // and, for Galicia, the debited amount in cents (-1: what was ordered).
    static QByteArray RespuestaGalicia(const QByteArray &enviado, const QList<QByteArray> &codigos,
                                       const QList<qint64> &debitados = {});
    static QByteArray RespuestaCredicoop(const QByteArray &enviado,
                                         const QList<QByteArray> &codigos);

    // The cells of a workbook's first sheet by reference ("A1"), shared and inline texts read.
    static QMap<QString, QString> CeldasXlsx(const QString &ruta);

    static int s_siguiente;
};
