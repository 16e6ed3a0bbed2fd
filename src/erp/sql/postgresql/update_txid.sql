UPDATE tavro_fin.titulo_receber tr
   SET qr_code_id_tx = :qr_code_id_tx
 WHERE tr.sequencial_titulo_receber   = :sequencial
   AND ( tr.qr_code_id_tx IS NULL  OR
         tr.qr_code_id_tx <> :qr_code_id_tx)
