#pragma once
// The payroll processors' fixture: employers with their files in the test's folder, members of
// an employer with file number, document and CUIL, the employer's plans and their news, and the
// answers an employer sends back. Every employer and member a helper makes is new.

#include "FixtureCobranzas.h"
#include "collections/UProcesadorCobranzaDependencia.h"

class DependenciasTest : public CobranzasTest
{
protected:
    // A new employer of the processor with that code of dues; it sends and receives in its own
    // folder (the answer's name "RESP.TXT").
    QString Dependencia(const QString &procesador, const QString &codigo = "604",
                        const QString &envio = "ENVIO.TXT");
    QString CarpetaDep(const QString &dep) const;
    QString EnCarpeta(const QString &dep, const QString &nombre) const;

    struct DatosSocio
    {
        QString legajo = "1234";
        QString apellido = "PEREZ";
        QString documento = "30111222";
        QString tipoDocumento = "001001"; // DNI, the city's code "1"
        QString cuil = "20301112225";
        QString sueldo = "1000.00";
        bool deBaja = false;
    };
    QString SocioDe(const QString &dep, const DatosSocio &d);
    // A plan of the employer; an empty account is stored as NULL.
    QString Plan(const QString &dep, const QString &codigo, const QString &cuenta = "00100021",
                 const QString &factor = QString(), const QString &alta = "1500.00",
                 const QString &baja = "0.00");
    void Novedad(const QString &socio, const QString &plan, const QString &operacion,
                 const QDate &inicio, const QString &enviada = QString());
    int Novedades(const QString &condicion = "1");

    // A processor of the employer, with every file choice accepted as proposed (the titles
    // asked are kept in titulos).
    std::unique_ptr<TProcesadorCobranzaDependencia> ProcesadorDep(const QString &nombre,
                                                                  const QString &dep,
                                                                  const QDate &fecha,
                                                                  const QString &periodo);
    // Loads, keeping the lines not posted in noAplicados.
    QList<TRegistroCobranza> CargarDep(TProcesadorCobranzaDependencia &p);

    // The collection voucher's lines in an account, "D|H amount member".
    QStringList LineasCuenta(const QString &comprob, const QString &cuenta);

    QStringList titulos;
    QList<TRegistroNoAplicado> noAplicados;
};
