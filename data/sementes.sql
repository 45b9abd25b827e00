-- What a new installation starts with: the flow-rate types an operator states on a job, and the
-- settings row (receiver on COM 1 at automatic speed, sensor on the first parallel port with
-- normal logic, grid of 100 m, every fix stored, update rate 100, no declination, no delay).

INSERT INTO TipoVasao (IdTipoVasao, Descricao) VALUES
    (1, 'L/ha'),
    (2, 'kg/ha'),
    (3, 'L/alqueire'),
    (4, 'kg/alqueire'),
    (5, 'mL/ha'),
    (6, 'g/ha');

INSERT INTO Hardware (PortaGPS, VelocidadeGPS, PortaSensor, LogicaSensorInvertida, AutoConfigurar, Grade,
                      TaxaAtualizacao, RumoMagnetico, LivreNumero1, LivreNumero2)
VALUES (1, 0, 1, 0, 1, 100, 100, 0, 0, 1);
