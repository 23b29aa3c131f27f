-- Profile versions: every profile written, kept by the database itself, so that the profile's
-- history counts the first profile and each update as the app saves them. Twin of
-- service/migrations/0004_profile_versions.sql. The version is written as the caller, whose
-- own row it is, so the row policies hold for it too.

CREATE OR REPLACE FUNCTION public.vorla_profiles_versioned() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_temp AS $$
BEGIN
  IF NEW.profile_text IS NOT NULL
     AND (TG_OP = 'INSERT' OR NEW.profile_text IS DISTINCT FROM OLD.profile_text
          OR NEW.generated_at IS DISTINCT FROM OLD.generated_at) THEN
    INSERT INTO vorla_profile_versions (user_id, profile_text, structured, generated_at)
    VALUES (NEW.user_id, NEW.profile_text, NEW.structured, coalesce(NEW.generated_at, now()));
  END IF;
  RETURN NULL;
END;
$$;
REVOKE EXECUTE ON FUNCTION public.vorla_profiles_versioned() FROM PUBLIC, anon, authenticated;

CREATE OR REPLACE TRIGGER vorla_profiles_versioned AFTER INSERT ON public.vorla_profiles
  FOR EACH ROW EXECUTE FUNCTION public.vorla_profiles_versioned();
CREATE OR REPLACE TRIGGER vorla_profiles_reversioned AFTER UPDATE OF profile_text, generated_at ON public.vorla_profiles
  FOR EACH ROW EXECUTE FUNCTION public.vorla_profiles_versioned();
