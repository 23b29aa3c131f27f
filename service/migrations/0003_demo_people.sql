-- Demo people: the sample community a new install shows until real people arrive.

ALTER TABLE profiles ADD COLUMN is_demo boolean NOT NULL DEFAULT 0;
