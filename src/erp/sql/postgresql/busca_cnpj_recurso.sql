select dfe.id_integracao_recurso
     , dfe.stored_procedure
     , dfe.nome_recurso
     , dfe.ponteiro_integracao
     , dfe.frequencia
     , dfe.ultima_mensagem
     , case when dfe.fator_consumo = 1 then dfe.ponteiro_integracao
            else to_char(dfe.proxima_consulta, 'DD/MM/YYYY HH24:MI:SS')
       end proxima_consulta
     , dfe.fator_consumo
     , dfe.codigo_empresa
     , dfe.uf
     , dfe.fuso_horario
     , dfe.caminho_certificado
     , dfe.senha_certificado
  from (select r.id_integracao_recurso
             , r.stored_procedure
             , r.nome_recurso
             , r.ponteiro_integracao
             , r.frequencia
             , r.ultima_mensagem
             , cast(to_timestamp(nullif(r.ponteiro_integracao, ''), 'DD/MM/YYYY HH24:MI:SS') as timestamp)
               + r.frequencia * interval '1 minute' proxima_consulta
             , case when (r.ultima_mensagem like '%Rejeição%') or (r.ultima_mensagem like '%137|Nenhum documento localizado%') or (r.ultima_mensagem like 'EXCEPTION') then 1
                    else 0
               end fator_consumo
             , e.codigo_empresa
             , e.uf
             , (select es.fuso_horario
                  from tavro_mat.estado es
                 where es.uf = e.uf) fuso_horario
             , (select p.caminho_certificado
                  from tavro_nfe.parametros p
                 where p.codigo_empresa = e.codigo_empresa) caminho_certificado
             , (select p.senha_certificado
                  from tavro_nfe.parametros p
                 where p.codigo_empresa = e.codigo_empresa) senha_certificado
          from tavro_mat.integracao_api     a
             , tavro_mat.integracao_recurso r
             , tavro_fis.empresa            e
         where  e.cgc               = r.stored_procedure
           and r.id_integracao_api = a.id_integracao_api
   and r.id_integracao_recurso     = :id_integracao_recurso ) dfe
