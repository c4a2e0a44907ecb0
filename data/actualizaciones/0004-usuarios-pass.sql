-- Versión 4: las contraseñas nuevas se guardan con Argon2id en el texto PHC
-- ("$argon2id$v=19$m=…,t=…,p=…$sal$resumen", unos cien caracteres con sus parámetros); el MD5 de
-- 32 dígitos de las filas anteriores se sigue leyendo hasta el próximo ingreso del usuario.
SET NAMES utf8mb4;

ALTER TABLE usuarios MODIFY pass varchar(255) DEFAULT NULL;

INSERT INTO versiones (version, script) VALUES (4, '0004-usuarios-pass.sql');
