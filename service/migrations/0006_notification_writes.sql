-- The inbox rows the community writes: whoever follows someone, saves or comments on another
-- person's design leaves a notification for that person. Nobody is notified of their own acts.

CREATE TRIGGER follows_notify AFTER INSERT ON follows
  WHEN NEW.follower_id <> NEW.following_id BEGIN
  INSERT INTO notifications (recipient_id, actor_id, type)
  VALUES (NEW.following_id, NEW.follower_id, 'follow');
END;

CREATE TRIGGER saves_notify AFTER INSERT ON saves
  WHEN (SELECT user_id FROM samples WHERE id = NEW.sample_id) <> NEW.user_id BEGIN
  INSERT INTO notifications (recipient_id, actor_id, type, sample_id)
  SELECT user_id, NEW.user_id, 'save', NEW.sample_id FROM samples WHERE id = NEW.sample_id;
END;

CREATE TRIGGER comments_notify AFTER INSERT ON comments
  WHEN (SELECT user_id FROM samples WHERE id = NEW.sample_id) <> NEW.user_id BEGIN
  INSERT INTO notifications (recipient_id, actor_id, type, sample_id, metadata)
  SELECT user_id, NEW.user_id, 'comment', NEW.sample_id, json_object('body_preview', substr(NEW.body, 1, 140))
    FROM samples WHERE id = NEW.sample_id;
END;
