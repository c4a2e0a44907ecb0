#pragma once
// Lowering the late-payment interest charged to a member at the employer's last collection
// closing, without widgets: the interest computed on the closing voucher, the new interest
// (between 0 and the computed one) and the voucher that gives the difference back. Messages
// go through the dialog seam captioned with Titulo.

#include "core/Currency.h"
#include "core/uMutual.h"
#include "loans/UServicioPrestamos.h"

#include <QString>

class TModificacionIntereses
{
public:
    explicit TModificacionIntereses(CMutual &mutual);

    QString Titulo = QStringLiteral("Modificación de Intereses");

    // The member's employer's last collection closing and the interest computed on it; false
    // when there is none or it cannot be read: its message is shown (unless mostrar is false)
    // and kept in Fallo.
    bool Cargar(const QString &idSocio, bool mostrar = true);
    QString Fallo() const { return m_fallo; }
    QString Periodo() const { return m_cierre.periodo; } // "yyyymm"
    QString ComprobanteCierre() const { return m_cierre.comprobCierre; }
    Currency InteresComputado() const { return m_interes; }

    // 0 <= new <= computed; otherwise refused with its message.
    bool FijarNuevoInteres(const QString &texto);
    Currency NuevoInteres() const { return m_nuevo; }
    bool PuedeGrabar() const;
    // One unit of work: "Modificación grabada" and true, or the failure shown.
    bool Grabar();
    QString UltimoComprobante() const { return m_ultimo; }

private:
    QString Grabacion();

    CMutual &m;
    QString m_socio;
    TServicioPrestamos::TCorte m_cierre;
    Currency m_interes;
    Currency m_nuevo;
    bool m_nuevoAceptado = false;
    QString m_ultimo;
    QString m_fallo;
};
