#pragma once
// The shared service fixture plus helpers that store rule sets, rules, operands, conditions and
// assignments straight through the rules' service, and members with the columns the installed
// criteria read.

#include "common/FixtureServicio.h"
#include "rules/UServicioReglas.h"

class ReglasTest : public ServicioTest
{
protected:
    void SetUp() override;

    QString Juego(const QString &descripcion = QStringLiteral("Prueba"), bool activo = true);
    QString Regla(const QString &juego, int orden);
    // A new operand row with one reference per use the test gives it.
    int Operando(const QString &texto, const QString &tipoValor, const QString &tipo,
                 int referencias = 1);
    void Condicion(const QString &regla, int nro, int izq, const QString &operador, int der,
                   const QString &opLogico = QStringLiteral("AND"));
    QString Asignacion(const QString &regla, const QString &formula,
                       const QString &tipo = QStringLiteral("SUELD"),
                       const QString &tipoAnalitica = QStringLiteral("DEP"),
                       const QString &analitica = QString(), int delta = 0);
    // A member with the columns the installed criteria read.
    void Socio(const QString &codigo, const QString &codigoCobranza = QString(),
               const QString &sueldo = QStringLiteral("0"), bool debitoAutorizado = false);
    int Referencias(int operando);

    std::unique_ptr<TServicioReglas> servicio;
};
