-- Profile versions: every profile written, kept by the database itself, so that the profile's
-- history counts the first profile and each update as the app saves them.

CREATE TRIGGER vorla_profiles_versioned AFTER INSERT ON vorla_profiles
  WHEN NEW.profile_text IS NOT NULL BEGIN
  INSERT INTO vorla_profile_versions (user_id, profile_text, structured, generated_at)
  VALUES (NEW.user_id, NEW.profile_text, NEW.structured, coalesce(NEW.generated_at, now()));
END;

CREATE TRIGGER vorla_profiles_reversioned AFTER UPDATE OF profile_text, generated_at ON vorla_profiles
  WHEN NEW.profile_text IS NOT NULL
   AND (NEW.profile_text IS NOT OLD.profile_text OR NEW.generated_at IS NOT OLD.generated_at) BEGIN
  INSERT INTO vorla_profile_versions (user_id, profile_text, structured, generated_at)
  VALUES (NEW.user_id, NEW.profile_text, NEW.structured, coalesce(NEW.generated_at, now()));
END;
