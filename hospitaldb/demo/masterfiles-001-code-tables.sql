-- The demo laboratory's antibiotics (culture and sensitivity), ova and
-- parasites, and amoebae.

INSERT INTO Build_File.tbCoAntibiotic (Code, Description, Status) VALUES
    (1, 'AMIKACIN', 'A'),
    (2, 'AMPICILLIN', 'A'),
    (3, 'AMPICILLIN-SULBACTAM', 'A'),
    (4, 'AZITHROMYCIN', 'A'),
    (5, 'CEFAZOLIN', 'A'),
    (6, 'CEFOXITIN', 'A'),
    (7, 'CEFTAZIDIME', 'A'),
    (8, 'CEFTRIAXONE', 'A'),
    (9, 'CEFUROXIME', 'A'),
    (10, 'CHLORAMPHENICOL', 'I'),
    (11, 'CIPROFLOXACIN', 'A'),
    (12, 'CLINDAMYCIN', 'A'),
    (13, 'CO-TRIMOXAZOLE', 'A'),
    (14, 'ERYTHROMYCIN', 'A'),
    (15, 'GENTAMICIN', 'A'),
    (16, 'IMIPENEM', 'A'),
    (17, 'LEVOFLOXACIN', 'A'),
    (18, 'MEROPENEM', 'A'),
    (19, 'NITROFURANTOIN', 'A'),
    (20, 'OXACILLIN', 'A'),
    (21, 'PENICILLIN G', 'A'),
    (22, 'PIPERACILLIN-TAZOBACTAM', 'A'),
    (23, 'TETRACYCLINE', 'I'),
    (24, 'VANCOMYCIN', 'A');

INSERT INTO Build_File.tbCoOva (OvaID, Ova, Class, Status) VALUES
    (1, 'ASCARIS LUMBRICOIDES', 'NEM', 'A'),
    (2, 'TRICHURIS TRICHIURA', 'NEM', 'A'),
    (3, 'HOOKWORM', 'NEM', 'A'),
    (4, 'ENTEROBIUS VERMICULARIS', 'NEM', 'A'),
    (5, 'STRONGYLOIDES STERCORALIS', 'NEM', 'A'),
    (6, 'CAPILLARIA PHILIPPINENSIS', 'NEM', 'A'),
    (7, 'TAENIA SP.', 'CES', 'A'),
    (8, 'HYMENOLEPIS NANA', 'CES', 'A'),
    (9, 'SCHISTOSOMA JAPONICUM', 'TRE', 'A'),
    (10, 'PARAGONIMUS WESTERMANI', 'TRE', 'A'),
    (11, 'GIARDIA LAMBLIA', 'PRO', 'A'),
    (12, 'BLASTOCYSTIS HOMINIS', 'PRO', 'A'),
    (13, 'FASCIOLA HEPATICA', 'TRE', 'I');

INSERT INTO Build_File.tbCoAmoeba (AmoebaID, Amoeba, Status) VALUES
    (1, 'ENTAMOEBA HISTOLYTICA (TROPHOZOITE)', 'A'),
    (2, 'ENTAMOEBA HISTOLYTICA (CYST)', 'A'),
    (3, 'ENTAMOEBA COLI', 'A'),
    (4, 'ENTAMOEBA HARTMANNI', 'A'),
    (5, 'ENDOLIMAX NANA', 'A'),
    (6, 'IODAMOEBA BUETSCHLII', 'A'),
    (7, 'DIENTAMOEBA FRAGILIS', 'I');
