#pragma once
// The MySQL dialect of the service object, its sequences and the translation of database
// errors; and the factory that hands out the run's single instance.

#include "core/uMutual.h"

class TMutualMySQL : public CMutual
{
public:
    QString CondPeriodoHasta(const QString &campo, const QString &periodo) const override;
    QString CondPeriodoDesde(const QString &campo, const QString &periodo) const override;
    QString CondEnPeriodo(const QString &campo, const QString &periodo) const override;
    QString CondFueraDePeriodo(const QString &campo, const QString &periodo) const override;
    QString CondAntesDePeriodo(const QString &campo, const QString &periodo) const override;
    QString SiNulo(const QString &expresion, const QString &valor) const override;
    QString FechaHoraSQL(const QDateTime &fh) const override;
    QString CondFechaHasta(const QString &campo, const QDate &fecha) const override;
    QString CondFechaDesde(const QString &campo, const QDate &fecha) const override;
    QString CondEntreFechas(const QString &campo, const QDate &desde,
                            const QDate &hasta) const override;
    [[noreturn]] void ManejarErrorBD(const EBDAccessError &e) override;
    qint64 SiguienteValor(const QString &secuencia) override;
    QString CondBooleana(const QString &campo, bool valor) const override;
    QString BooleanoSQL(bool valor) const override;
    QString FechaSQL(const QDate &fecha) const override;
    bool EsVerdadero(const QString &texto) const override;
    QString AsignacionBooleana(const QString &campo, bool valor) const override;
    QDate TextoAFecha(const QString &texto) const override;
    QString PeriodoDeFecha(const QString &texto) const override;
    QDate FechaServidor() override;

    // The table of a sequence name; empty when unknown.
    static QString TablaSecuencia(const QString &secuencia);
};

// Registers the MySQL factory; the program calls it once at start-up.
void RegistrarFabricaMySQL();

extern const char *const ID_NUCLEO_1;
extern const char *const ID_NUCLEO_2;
