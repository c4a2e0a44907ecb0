/*
 * Test helpers that write rules records through TServicioReglas, which is bound to the base
 * fixture's mutual. Members are inserted and an operand's stored reference count is read with raw
 * SQL. SetUp must run before any helper, because each of them goes through servicio. Rule sets,
 * rules and results take the ids the service returns. Operands instead get the highest stored id
 * plus one.
 */
#include "FixtureReglas.h"

#include "data/uSQL.h"

void ReglasTest::SetUp()
{
    ServicioTest::SetUp();
    // *mutual is dereferenced here, so the service can only be built after the base SetUp has run.
    servicio = std::make_unique<TServicioReglas>(*mutual);
}

QString ReglasTest::Juego(const QString &descripcion, bool activo)
{
    return servicio->AltaJuegoReglas({QString(), kInterpreteCobranza, descripcion, activo});
}

QString ReglasTest::Regla(const QString &juego, int orden)
{
    return servicio->AltaRegla({QString(), juego, kInterpreteCobranza, orden});
}

int ReglasTest::Operando(const QString &texto, const QString &tipoValor, const QString &tipo,
                         int referencias)
{
    // The id is computed rather than generated. If the highest stored id is 7, the new operand
    // gets 8. Each row is stored before the next read, so consecutive calls get consecutive ids.
    const int id = servicio->MayorIdOperando() + 1;
    servicio->AltaOperando({id, kInterpreteCobranza, tipo, texto, tipoValor, referencias});
    return id;
}

void ReglasTest::Condicion(const QString &regla, int nro, int izq, const QString &operador, int der,
                           const QString &opLogico)
{
    // nro is passed twice, as the condition's number and as its order.
    servicio->AltaCondicion({regla, nro, nro, opLogico, izq, operador, der});
}

QString ReglasTest::Asignacion(const QString &regla, const QString &formula, const QString &tipo,
                               const QString &tipoAnalitica, const QString &analitica, int delta)
{
    const QString id =
        servicio->AltaResultado({QString(), tipo, formula, tipoAnalitica, analitica, delta});
    // Storing a result does not attach it to a rule. This link row is what ties the new result to
    // regla.
    servicio->VincularResultado(regla, id);
    return id;
}

void ReglasTest::Socio(const QString &codigo, const QString &codigoCobranza, const QString &sueldo,
                       bool debitoAutorizado)
{
    // sueldo is put into the statement unquoted, so it must be text that SQL reads as a number.
    // The flag is written as 1 or 0.
    Ejecutar(QStringLiteral("insert into socios (id_analitica, apellido, nombre, "
                            "codigo_cobranza, sueldobruto, debito_autorizado) values (%1, 'P', "
                            "'J', %2, %3, %4)")
                 .arg(ComillasSQL(codigo), ValorONulo(codigoCobranza), sueldo,
                      debitoAutorizado ? QStringLiteral("1") : QStringLiteral("0")));
}

int ReglasTest::Referencias(int operando)
{
    return Valor1(QStringLiteral("select referencias from operandos_reglas where id_operando=%1")
                      .arg(operando))
        .toInt();
}
