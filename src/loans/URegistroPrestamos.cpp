/*
 * Registers the loan area with the main window's form registry: a dialog observer for reprinted
 * fixed-benefit vouchers, a factory for each of the eight loan forms keyed by its class name, and
 * fixed argument lists for categories 10, 74 and 80. Each factory lambda builds a new form of the
 * named class over the window it is given.
 */
#include "loans/URegistroPrestamos.h"

#include "loans/fABMPlanes.h"
#include "loans/fImportesPrestaciones.h"
#include "loans/fModificacionIntereses.h"
#include "loans/fOCompra.h"
#include "loans/fPagoOrdenes.h"
#include "loans/fPosibilidadesRenovacionPrestamo.h"
#include "loans/fPrestFijasSocio.h"
#include "loans/fPrestamo.h"
#include "loans/fSeleccionImportePrestacionFija.h"
#include "ui/URegistroForms.h"

void RegistrarPrestamos()
{
    // The vouchers printed again ask a fixed benefit's amount through this area's dialog.
    TObservadorComprobantePrestacionFija::Registrar();
    // The registered string is the exact class name of the form the lambda builds, so the name and
    // the constructed type go in pairs.
    TRegistroForms::Registrar(QStringLiteral("TfrmPrestamo"), [](QWidget *ventana) -> TNewForm * {
        return new TfrmPrestamo(ventana);
    });
    TRegistroForms::Registrar(QStringLiteral("TfrmPosibilidadesRenovacionPrestamo"),
                              [](QWidget *ventana) -> TNewForm * {
                                  return new TfrmPosibilidadesRenovacionPrestamo(ventana);
                              });
    TRegistroForms::Registrar(
        QStringLiteral("TfrmModificacionIntereses"),
        [](QWidget *ventana) -> TNewForm * { return new TfrmModificacionIntereses(ventana); });
    TRegistroForms::Registrar(
        QStringLiteral("TfrmPagoOrdenes"),
        [](QWidget *ventana) -> TNewForm * { return new TfrmPagoOrdenes(ventana); });
    TRegistroForms::Registrar(QStringLiteral("TfrmABMPlanes"), [](QWidget *ventana) -> TNewForm * {
        return new TfrmABMPlanes(ventana);
    });
    TRegistroForms::Registrar(QStringLiteral("TfrmOCompra"), [](QWidget *ventana) -> TNewForm * {
        return new TfrmOCompra(ventana);
    });
    TRegistroForms::Registrar(
        QStringLiteral("TfrmPrestFijasSocio"),
        [](QWidget *ventana) -> TNewForm * { return new TfrmPrestFijasSocio(ventana); });
    TRegistroForms::Registrar(
        QStringLiteral("TfrmImportesPrestaciones"),
        [](QWidget *ventana) -> TNewForm * { return new TfrmImportesPrestaciones(ventana); });
    // Special plans; caption; first instalment period typed.
    TRegistroForms::RegistrarArgumentos(10, [](TCategory &) {
        // Category 10 leaves the first and third arguments empty, which is how it differs from 74
        // and 80.
        return QStringList{QString(), QStringLiteral("Ordenes de Dinero"), QString()};
    });
    TRegistroForms::RegistrarArgumentos(74, [](TCategory &) {
        // Same caption as category 10, but the third argument is "1".
        return QStringList{QString(), QStringLiteral("Ordenes de Dinero"), QStringLiteral("1")};
    });
    TRegistroForms::RegistrarArgumentos(80, [](TCategory &) {
        // Unlike categories 10 and 74, the first argument is "1" and the caption differs.
        return QStringList{QStringLiteral("1"), QStringLiteral("Ordenes de Dinero Especiales"),
                           QStringLiteral("1")};
    });
}
