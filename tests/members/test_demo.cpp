// The demo association's members, as a user meets them: choosing an ordinary member shows no
// box, a few show their state or ask for their data to be checked, and the member form can save
// any of them as loaded but those whose keys are wrong on purpose.
#include "common/BaseDePrueba.h"
#include "common/DialogosGuionados.h"
#include "core/UMutualMySQL.h"
#include "data/bdaccessClass.h"
#include "members/UEdicionSocio.h"
#include "members/USocioActivo.h"

#include <gtest/gtest.h>

TEST(DemoSocios, PocosAvisanAlElegirlosYTodosSePuedenGrabarComoEstan)
{
    BaseDePrueba base(BaseDePrueba::Opciones{true, true, true});
    auto bd = std::make_shared<CBDAccess>();
    bd->Conectar(base.CadenaConexion());
    TSessionBase sesion;
    sesion.AsignarUsuario("001001", "ADMIN", 99, 0);
    TMutualMySQL mutual;
    mutual.AsignarBD(bd);
    mutual.AsignarSesion(&sesion);
    TServicioSocios servicio(mutual);
    TEdicionSocio edicion(mutual);
    edicion.AsignarPermisos(TPermisosABMSocios::Todos());
    edicion.CargarListas(nullptr);

    QStringList conEstado, aVerificar, noSeGraban;
    const auto socios = bd->Consultar("select id_analitica from socios order by id_analitica");
    for (const cRecSet *r = socios.get(); r; r = r->Siguiente()) {
        const QString codigo = r->Valor("id_analitica");
        Guion().Limpiar();
        auto fila = servicio.BuscarSocio(codigo);
        SeleccionarSocioActivo(servicio, fila.get());
        for (const MensajeRegistrado &m : Guion().mensajes) {
            if (m.titulo == "Estado del socio")
                conEstado << codigo;
            if (m.titulo == "Verificar")
                aVerificar << codigo;
        }
        edicion.Cargar(codigo);
        if (!edicion.Habilitacion().grabar)
            noSeGraban << codigo;
    }
    EXPECT_EQ(conEstado, QStringList({"00100005", "00100045", "00100085", "00100099", "00100125",
                                      "00100165"}));
    // Those marked for checking that have not left.
    EXPECT_EQ(aVerificar, QStringList({"00100025", "00100075", "00100125", "00100175"}));
    // The invalid CUILs and bank keys.
    EXPECT_EQ(noSeGraban, QStringList({"00100007", "00100013", "00100077", "00100113", "00100151",
                                       "00100177"}));
}
