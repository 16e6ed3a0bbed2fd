insert or replace into temp.tavro_sessao (id, codigo_empresa)
values (1, (select e.codigo_empresa from tavro_fis_empresa e where e.codigo_empresa = :empresa))