-- An out-patient line requested three times, still without a result, so
-- that the cancellation screen shows its quantity editor and a part of the
-- line can be cancelled.

UPDATE Laboratory.tbLabMaster SET Quantity = 3, Amount = Amount * 3
 WHERE RequestNum = (SELECT MIN(RequestNum) FROM Laboratory.tbLabMaster
                      WHERE PatientClass = 'O' AND Status = '' AND ProfileID IS NULL AND ResultDate IS NULL);

UPDATE Billing.tbBillingCharge SET Quantity = 3, Amount = Amount * 3
 WHERE RevenueID = 'LB' AND EXISTS (SELECT 1 FROM Laboratory.tbLabMaster l
                                     WHERE l.Quantity = 3 AND l.RefNum = tbBillingCharge.RefNum
                                       AND CAST(l.ExamID AS TEXT) = tbBillingCharge.ItemID);

UPDATE Station.tbNurseLogBook SET Quantity = 3, Amount = Amount * 3
 WHERE EXISTS (SELECT 1 FROM Laboratory.tbLabMaster l
                WHERE l.Quantity = 3 AND l.RefNum = tbNurseLogBook.RefNum
                  AND CAST(l.ExamID AS TEXT) = tbNurseLogBook.ItemID);
