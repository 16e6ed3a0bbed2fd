UPDATE tavro_fin_titulo_receber
   SET qr_code_id_tx = :qr_code_id_tx
 WHERE sequencial_titulo_receber   = :sequencial
   AND ( qr_code_id_tx IS NULL  OR
         qr_code_id_tx <> :qr_code_id_tx)