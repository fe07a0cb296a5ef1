-- A log-book line that the laboratory cancelled stays, marked "R", so that
-- the ward still sees what was asked and withdrawn; a partial cancellation
-- leaves the standing part and a cancelled part beside it.
ALTER TABLE tbNurseLogBook ADD COLUMN Status TEXT NOT NULL DEFAULT '';
ALTER TABLE tbNurseLogBook ADD COLUMN CancelledBy TEXT;
ALTER TABLE tbNurseLogBook ADD COLUMN CancelledDate TEXT;
