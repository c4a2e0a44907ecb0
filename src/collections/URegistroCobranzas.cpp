/*
 * Wires the collections area into the program at start-up. It registers the processors and their
 * print commands. It then registers each collections form under its class name, with a factory
 * that builds the form when asked.
 */
#include "collections/URegistroCobranzas.h"

#include "collections/UListadosCobranza.h"
#include "collections/UProcesadorCobranza.h"
#include "collections/fABMCodigosRetorno.h"
#include "collections/fCargaAnticipadaCobranza.h"
#include "collections/fCobranza.h"
#include "collections/fCodigosEnvioInformacion.h"
#include "collections/fCortesPorDependencia.h"
#include "collections/fListadoCobranza.h"
#include "collections/fListadoCobranzaCuotas.h"
#include "collections/fListadoRechazos.h"
#include "collections/fOrdCobranza.h"
#include "collections/fTotalesRegistros.h"
#include "ui/URegistroForms.h"

void RegistrarCobranzas()
{
    // The processors are registered before the forms, so any form built later already finds them
    // by name.
    RegistrarProcesadoresCobranza();
    // The processors' print commands.
    RegistrarListadosCobranza();
    // The string is the key under which TRegistroForms hands out the form. The lambda builds a new
    // form on each request, passing it the given window, and returns it as the common TNewForm
    // base.
    TRegistroForms::Registrar(
        QStringLiteral("TfrmABMCodigosRetorno"),
        [](QWidget *ventana) -> TNewForm * { return new TfrmABMCodigosRetorno(ventana); });
    TRegistroForms::Registrar(
        QStringLiteral("TfrmCargaAnticipadaCobranza"),
        [](QWidget *ventana) -> TNewForm * { return new TfrmCargaAnticipadaCobranza(ventana); });
    TRegistroForms::Registrar(
        QStringLiteral("TfrmTotalesRegistros"),
        [](QWidget *ventana) -> TNewForm * { return new TfrmTotalesRegistros(ventana); });
    TRegistroForms::Registrar(
        QStringLiteral("TfrmCodigosEnvioInformacion"),
        [](QWidget *ventana) -> TNewForm * { return new TfrmCodigosEnvioInformacion(ventana); });
    TRegistroForms::Registrar(
        QStringLiteral("TfrmListadoCobranza"),
        [](QWidget *ventana) -> TNewForm * { return new TfrmListadoCobranza(ventana); });
    TRegistroForms::Registrar(
        QStringLiteral("TfrmListadoRechazos"),
        [](QWidget *ventana) -> TNewForm * { return new TfrmListadoRechazos(ventana); });
    TRegistroForms::Registrar(
        QStringLiteral("TfrmListadoCobranzaCuotas"),
        [](QWidget *ventana) -> TNewForm * { return new TfrmListadoCobranzaCuotas(ventana); });
    TRegistroForms::Registrar(
        QStringLiteral("TfrmOrdCobranza"),
        [](QWidget *ventana) -> TNewForm * { return new TfrmOrdCobranza(ventana); });
    // The same pattern as the others, only formatted differently. The key must match the class's
    // name exactly for the lookup to find it.
    TRegistroForms::Registrar(QStringLiteral("TfrmCobranza"), [](QWidget *ventana) -> TNewForm * {
        return new TfrmCobranza(ventana);
    });
    TRegistroForms::Registrar(
        QStringLiteral("TfrmCortesPorDependencia"),
        [](QWidget *ventana) -> TNewForm * { return new TfrmCortesPorDependencia(ventana); });
}
