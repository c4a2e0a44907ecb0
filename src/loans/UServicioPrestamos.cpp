#include "loans/UServicioPrestamos.h"

QDate FechaTentativaDependencia(CMutual &mutual, const QString &idDependencia,
                                const QString &periodo, TipoFechaTentativa tipo)
{
    const QString codigo =
        mutual.ConsultarValor(QStringLiteral("select ") + ColumnaFechaTentativa(tipo) +
                              QStringLiteral(" from dependen where "
                                             "id_analitica=") +
                              TNucleo::Q(idDependencia));
    TPeriodo p;
    p.AsignarTexto(periodo);
    try {
        return FechaTentativa(codigo, p);
    } catch (const EFechaTentativa &e) {
        throw EMutualError(e.Mensaje());
    }
}

TPeriodo PrimerPeriodoCuota(CMutual &mutual, const QString &idSocio, int desplazamiento)
{
    const QDate hoy = mutual.FechaServidor();
    const QString dependencia = mutual.ConsultarValor(
        QStringLiteral("select iddependencia from socios where id_analitica=") +
        TNucleo::Q(idSocio));
    const QString codigo = mutual.ConsultarValor(
        QStringLiteral("select f_tent_corte from dependen where id_analitica=") +
        TNucleo::Q(dependencia));
    try {
        return PrimerPeriodo(hoy, codigo, desplazamiento);
    } catch (const EFechaTentativa &e) {
        throw EMutualError(e.Mensaje());
    }
}
