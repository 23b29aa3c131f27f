-- A comment's notification names the comment, and goes when the comment goes: the words of a
-- deleted comment do not stay in the design owner's inbox. (The discover lists name a design's
-- author only while the author's profile is public; here that is the service's own code.)
-- Each trigger is made anew, so that the file also runs over a database that has them.

DROP TRIGGER IF EXISTS comments_notify;
CREATE TRIGGER comments_notify AFTER INSERT ON comments
  WHEN (SELECT user_id FROM samples WHERE id = NEW.sample_id) <> NEW.user_id BEGIN
  INSERT INTO notifications (recipient_id, actor_id, type, sample_id, metadata)
  SELECT user_id, NEW.user_id, 'comment', NEW.sample_id,
         json_object('comment_id', NEW.id, 'body_preview', substr(NEW.body, 1, 140))
    FROM samples WHERE id = NEW.sample_id;
END;

-- A notification written before comments were named in it is the oldest one of the same
-- person on the same design that shows the comment's opening words.
DROP TRIGGER IF EXISTS comments_unnotify;
CREATE TRIGGER comments_unnotify AFTER DELETE ON comments BEGIN
  DELETE FROM notifications WHERE rowid = (
    SELECT rowid FROM notifications
     WHERE type = 'comment' AND sample_id = OLD.sample_id AND actor_id = OLD.user_id
       AND CASE WHEN json_valid(metadata) THEN json_extract(metadata, '$.comment_id') IS NULL
                 AND json_extract(metadata, '$.body_preview') = substr(OLD.body, 1, 140) END
     ORDER BY created_at LIMIT 1)
    AND NOT EXISTS (SELECT 1 FROM notifications
                     WHERE type = 'comment'
                       AND CASE WHEN json_valid(metadata) THEN json_extract(metadata, '$.comment_id') = OLD.id END);
  DELETE FROM notifications
   WHERE type = 'comment' AND CASE WHEN json_valid(metadata) THEN json_extract(metadata, '$.comment_id') = OLD.id END;
END;
