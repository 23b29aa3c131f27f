-- Demo people: the sample community a new install shows until real people arrive. Twin of
-- service/migrations/0003_demo_people.sql.

ALTER TABLE public.profiles ADD COLUMN IF NOT EXISTS is_demo boolean NOT NULL DEFAULT false;
